#pragma once

namespace mr::engine {
class ComponentFactory;
}

namespace mr {

class Game;

// The services of the desktop build: advertising with its consent (the desktop's own
// rewarded breaks), analytics, and the local reminders.
void registerServiceComponents(engine::ComponentFactory& factory, Game& game);
void wireServices(Game& game);

}  // namespace mr
