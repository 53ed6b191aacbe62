/*
 * Replaces an object's x with a linear function of the screen's width over height and keeps its y
 * and z; blank constants, a screen without height or a ratio that is too narrow leave it where it
 * was.
 */
#include "game/player/AdjustAspectRatio.h"

#include "game/core/Game.h"

namespace mr {

void AdjustAspectRatio::readFields(engine::FieldReader& fields) {
    fields.optional("m", m).optional("n", n).optional("onlyWideResolutions", onlyWideResolutions);
}

void AdjustAspectRatio::adjust() {
    if (m == 0.0f && n == 0.0f) {
        game().log().line("Try to change the position resolution with blank constants");
        return;
    }
    const int height = game().platform().screenHeight();
    if (height <= 0) {
        return;
    }
    const float aspect =
        static_cast<float>(game().platform().screenWidth()) / static_cast<float>(height);
    if (onlyWideResolutions && aspect <= 2.0f) {
        return;
    }
    engine::Vec3 p = gameObject().position();
    // With m 2, n 1 and a 2400 by 1000 screen the ratio is 2.4 and x becomes 5.8.
    p.x = m * aspect + n;
    gameObject().setPosition(p);
}

}  // namespace mr
