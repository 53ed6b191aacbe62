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

class Parachute;

// The parachute the ape glides with. The in-run pictures are the children of the
// `parachuteList` object, named by the parachutes' in-run sprite names; the worn one's
// picture goes into the two slots `gorilaNormal` and `gorilaCanopy`.
class ParachuteManager : public Singleton<ParachuteManager> {
  public:
    explicit ParachuteManager(Game& game);

    void readFields(engine::FieldReader& fields);
    std::string parachuteList;
    std::string gorilaNormal, gorilaCanopy;

    // nullptr clears both slots.
    void setCurrentParachute(Parachute* parachute);
    Parachute* getCurrentParachute() const { return currentParachute; }
    engine::SceneObject* currentPicture() const { return _picture; }
    const std::vector<engine::SceneObject*>& parachuteRenderList() const {
        return _parachuteRenderList;
    }

    engine::Event<engine::SceneObject*> onPictureChanged;

    static ParachuteManager* find(const Game& game);

  protected:
    void start() override;

  private:
    void collectPictures();

    Parachute* currentParachute = nullptr;
    engine::SceneObject* _picture = nullptr;
    std::vector<engine::SceneObject*> _parachuteRenderList;
    bool _collected = false;
};

}  // namespace mr
