#pragma once

namespace mr {

// The run's state machine. Pausing is a separate flag, not a state.
enum eGameState : int {
    LOADING = 0,
    MAIN_MENU = 1,
    IN_GUI = 2,  // declared; nothing enters it
    WAITING_START = 3,
    PLAYING = 4,
    GAME_OVER = 5,
    SHOWING_GAME_TUTORIAL = 6,
};

}  // namespace mr
