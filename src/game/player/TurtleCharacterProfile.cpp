#include "game/core/ConstantsMR.h"
#include "game/core/Game.h"
#include "game/player/CharacterProfile.h"
#include "game/player/MoveController.h"
#include "game/progression/ShopManager.h"

namespace mr {

// The ape on the turtle: swims like the ape (strokes, dives, the same limits), but the
// turtle sets the speed by its own rhythm of calm swimming and frightened dashes.
CharacterProfile turtleCharacterProfile() {
    CharacterProfile p = waterCharacterProfile();
    p.name = characterProfileName(CharacterProfileId::Turtle);
    p.onUpdateVelocity = {&MoveController::updateUpperLimit, &MoveController::updateLowerLimit,
                          &MoveController::updateVelocityTurtle,
                          &MoveController::updateFastFallWater};
    p.settings = [swim = p.settings](MoveController& mc) {
        swim(mc);
        mc.resetTurtle();
    };
    return p;
}

// Every 5 s the turtle's state moves on: a frightened dash (the second one with a kick up
// or down) and calm stretches between them.
void MoveController::updateVelocityTurtle(float dt) {
    _turtleStateTimer += dt;
    if (_turtleStateTimer >= ConstantsMR::TURTLE_CONTROL_TIME) {
        _turtleStateTimer = 0.0f;
        switch (_turtleState) {
            case 2:
                _turtleState = 3;
                _turtleStateTimer = 2.0f;
                setAnimTrigger(anim3Trigger);
                break;
            case 4:
                _turtleFrightenedMode = false;
                _turtleState = 2;
                _turtleStateTimer = 2.0f;
                setAnimTrigger(anim2Trigger);
                break;
            case 1:
                _turtleFrightenedMode = false;
                _turtleState = 2;
                _turtleStateTimer = 2.6f;
                setAnimTrigger(anim2Trigger);
                break;
            default:  // 0 and 3
                _turtleFrightenedMode = true;
                break;
        }
    }
    if (!_turtleFrightenedMode) {
        _velocity.x = TURTLE_CALM_SPEED * _desiredHorizontalVelocity;
        return;
    }
    _velocity.x = TURTLE_FRIGHTENED_SPEED * _desiredHorizontalVelocity;
    if (_turtleState != 3 && _turtleState != 0) {
        return;
    }
    const auto* shop = game().find<ShopManager>();
    const int level = shop ? shop->getItemLevel(ShopItems::Turtle) : 0;
    const float dashTimer = level == 4 ? TURTLE_DASH_TIMER_TOP_LEVEL : TURTLE_DASH_TIMER;
    if (_turtleState == 3) {
        _turtleState = 4;
        setAnimTrigger(anim4Trigger);
        _velocity.y = 0.0f;
        _impulse.y = game().rng().range(0.0f, 10.0f) > 5.0f ? TURTLE_KICK : -TURTLE_KICK;
    } else {
        _turtleState = 1;
        setAnimTrigger(anim3Trigger);
    }
    _turtleStateTimer = dashTimer;
}

}  // namespace mr
