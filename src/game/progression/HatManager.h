#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/core/Singleton.h"

namespace mr::engine {
class FieldReader;
class SceneObject;
}  // namespace mr::engine

namespace mr {

class Hat;

// The hat the ape wears in the run. The in-run hat pictures are the children of the
// `hatList` object, one per hat, named by the hats' in-run sprite names; the picture of the
// worn hat goes into the ape's nine pose slots.
class HatManager : public Singleton<HatManager> {
  public:
    static constexpr int POSE_SLOTS = 9;

    explicit HatManager(Game& game);

    // Scene fields: "hatList" (the object holding the pictures) and the nine pose slots
    // ("gorilaIntro" ... "gorilaCanopy", object names).
    void readFields(engine::FieldReader& fields);
    std::string hatList;
    std::string gorilaIntro, gorilaIntro2, gorilaNormal, gorilaHog, gorilaToucan, gorilaWater,
        gorilaTurtle, gorilaBoost, gorilaCanopy;

    // nullptr when none is worn.
    void setCurrentHat(Hat* hat);
    Hat* getCurrentHat() const { return currentHat; }
    // The worn hat's picture, or nullptr (no hat, or no picture of that name).
    engine::SceneObject* currentPicture() const { return _picture; }
    const std::vector<engine::SceneObject*>& hatRenderList() const { return _hatRenderList; }
    std::vector<std::string> poseSlotNames() const;

    // Fired after every change, with the new picture (nullptr for none), for whoever draws
    // the pose slots.
    engine::Event<engine::SceneObject*> onPictureChanged;

    // The game's hat manager, or nullptr when the scene has none (no log line).
    static HatManager* find(const Game& game);

  protected:
    void start() override;

  private:
    void collectPictures();

    Hat* currentHat = nullptr;
    engine::SceneObject* _picture = nullptr;
    std::vector<engine::SceneObject*> _hatRenderList;
    bool _collected = false;
};

}  // namespace mr
