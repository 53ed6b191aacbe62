/*
 * Declares five independent abstract roles that an entry can combine, each with a virtual
 * destructor so that deleting through the role is well defined.
 */
#pragma once

namespace mr {

// What the shop screens ask of an entry without knowing its class.

class Buyable {
  public:
    virtual ~Buyable() = default;
    virtual bool buy() = 0;
    virtual bool isBought() const = 0;
    virtual bool canBuy() const = 0;
};

class Consumable {
  public:
    virtual ~Consumable() = default;
    virtual bool consume() = 0;
    virtual int getAmmount() const = 0;
};

class Equipable {
  public:
    virtual ~Equipable() = default;
    virtual bool equip() = 0;
    virtual bool unequip() = 0;
    // Not const, unlike the other queries here, so it cannot be called through a const reference.
    virtual bool isEquipped() = 0;
};

class Levelable {
  public:
    virtual ~Levelable() = default;
    virtual void levelUp() = 0;
    virtual int getCurrentLevel() const = 0;
    virtual int getTotalLevels() const = 0;
};

class Unlockable {
  public:
    virtual ~Unlockable() = default;
    virtual bool unlock() = 0;
    virtual bool isLocked() const = 0;
};

}  // namespace mr
