#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/world/Area.h"

namespace mr {

// The Underwater area: the ape swims here. Beside the settings of every area it keeps the
// count of streams entered in a row (it sizes the stream's banana trail) and raises the
// turtle-end shock wave that clears the creatures on screen. It registers itself with its
// game, so the creatures and the ape reach it with game.find<UnderWater>().
class UnderWater : public Area {
  public:
    explicit UnderWater(Game& game);
    ~UnderWater() override;

    // Raised once when a turtle ride ends; every listener is dropped right after.
    engine::Event<> onTurtleEnd;
    // Streams entered in a row; a stream left untouched sets it back to 0.
    int streamCounter = 0;

    // A turtle ride ended: the shock wave.
    void endTurtle();
    // The water crocodile's warning sign, placed ahead of the ape when it enters the water.
    void setCrocodileSignPosition(engine::Vec2 pos);
    engine::Vec2 crocodileSignPosition() const { return _crocodileSignPosition; }

  private:
    engine::Vec2 _crocodileSignPosition{-15.0f, 0.0f};
};

}  // namespace mr
