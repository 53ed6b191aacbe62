/*
 * Registers the service component types and connects advertising, analytics and reminders to the
 * parts that use them. wireServices looks each manager up on the scene, so the components have to
 * exist before it runs, and a helper whose manager is missing returns without connecting anything.
 * The advertising and analytics callbacks look their manager up again at each call. Reminders work
 * differently: one ReminderService object owns the notifier and its subscriptions, and the game
 * takes ownership of it at the end.
 */
#include "game/assembly/ServicesWiring.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/Platform.h"
#include "game/assembly/PlayWiring.h"
#include "game/core/ComponentType.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/gui/GuiConsentDialog.h"
#include "game/gui/GuiReminderBanner.h"
#include "game/gui/GuiRewardedBreak.h"
#include "game/player/MainCharacter.h"
#include "game/progression/FreeBananaItem.h"
#include "game/progression/FreeHeartItem.h"
#include "game/progression/ShopManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/DesktopAdProvider.h"
#include "game/services/MRAdManager.h"
#include "game/services/MRLocalNotifications.h"
#include "game/services/ReminderNotifier.h"

namespace mr {

namespace {

// The reminders' poster of this game, with what it needs, for the game's whole life.
struct ReminderService {
    // Member order matters, because members are destroyed in reverse. The subscriptions go first,
    // then the notifier their callbacks point to, and last the spawner, which the desktop notifier
    // is built on.
    std::unique_ptr<ICommandSpawner> spawner;
    std::unique_ptr<IReminderNotifier> notifier;
    // Not owned: it points at the object in notifier when the recording kind was chosen and stays
    // null for the desktop kind.
    RecordedReminderNotifier* recorded = nullptr;
    engine::Subscription frame;
    engine::Subscription lateStart;
};

void wireAdvertising(Game& game) {
    auto* ads = game.find<MRAdManager>();
    if (!ads) {
        return;
    }
    // Both providers are replaced when either one is missing, so a single preset provider is not
    // kept. One DesktopAdProvider plays both roles: the game owns it as the ad provider and also
    // registers it under the consent interface.
    if (!ads->consentProvider() || !ads->adProvider()) {
        auto& desktop = game.addService<IAdProvider>(std::make_unique<DesktopAdProvider>(game));
        game.registerInstance<IConsentProvider>(&desktop);
        ads->setProviders(&desktop, &desktop);
    }
    if (auto* shop = game.find<ShopManager>()) {
        ShopManager::OfferLinks& links = shop->offerLinks();
        // Assigned without an empty check, so this replaces any earlier link.
        links.canShowOffer = [&game](const FreeOfferItem& item) {
            const auto* ad = game.find<MRAdManager>();
            if (!ad) {
                return false;
            }
            // The item's runtime type picks the promo: a FreeHeartItem asks for the heart one and
            // every other offer counts as a banana. A third kind of offer would need its own
            // branch here and in openOffer.
            return dynamic_cast<const FreeHeartItem*>(&item) ? ad->canShowHeartPromo()
                                                             : ad->canShowBananaPromo();
        };
        links.openOffer = [&game](FreeOfferItem& item) {
            auto* ad = game.find<MRAdManager>();
            if (!ad) {
                return;
            }
            // Holds the item by reference, so the item has to stay alive until the popup is
            // finished with the callback.
            auto accepted = [&item] { item.offerAccepted(); };
            if (dynamic_cast<FreeHeartItem*>(&item)) {
                ad->ShowBuyHeartVideoPopUp(accepted);
            } else {
                ad->ShowBuyBananaAdVideoPopUp(accepted);
            }
        };
    }
}

void wireAnalytics(Game& game) {
    // The check is for the concrete manager, while the handlers below reach it through IAnalytics.
    if (!game.find<AnalyticsManager>()) {
        game.log().line("Analytics: no analytics manager on the scene; no event is kept");
        return;
    }
    if (MainCharacter* character = findMainCharacter(game)) {
        character->characterLinks.analyticsEvent =
            [&game](std::string_view category, std::string_view action, std::string_view label) {
                if (auto* analytics = game.find<IAnalytics>()) {
                    analytics->RegisterEvent(category, action, label);
                }
            };
    }
    if (auto* shop = game.find<ShopManager>()) {
        // The shop's purchases and engagement values; the handler lives as long as the shop.
        shop->onAnalyticsEvent.add([&game](const ShopAnalyticsEvent& e) {
            auto* analytics = game.find<IAnalytics>();
            if (!analytics) {
                return;
            }
            // Tests whether a value is present, not whether it is nonzero, so an event carrying 0
            // is still sent with its value.
            if (e.value) {
                analytics->RegisterEvent(e.category, e.action, e.label, *e.value);
            } else {
                analytics->RegisterEvent(e.category, e.action, e.label);
            }
        });
    }
}

// Picks one of two notifiers, desktop or recording, hands it to the native activity and updates it
// every frame.
void wireReminders(Game& game) {
    auto* logic = game.find<GameLogic>();
    if (!logic || !game.find<MRLocalNotifications>()) {
        return;
    }
    auto service = std::make_unique<ReminderService>();
    service->spawner = std::make_unique<PosixSpawner>();
    const char* path = std::getenv("PATH");
    std::optional<DesktopReminderNotifier::Tools> tools;
    // Only a game in a window posts to the desktop: a headless run (tests, the bot) never does.
    if (!game.platform().isHeadless()) {
        // getenv returns null when PATH is not set, and an empty search path stands in for it. If
        // no tools are found, tools stays empty and the recording notifier is used, as in a
        // headless run.
        tools = DesktopReminderNotifier::findTools(*service->spawner, path ? path : "");
    }
    if (tools) {
        service->notifier =
            std::make_unique<DesktopReminderNotifier>(*tools, *service->spawner, game.log());
    } else {
        const std::filesystem::path dir = game.options().dataDir;
        // An empty data directory is passed on as an empty path. Joining it with the file name
        // would give a bare relative path, which means a file in the working directory.
        auto recorded = std::make_unique<RecordedReminderNotifier>(
            dir.empty() ? std::filesystem::path() : dir / RemindersFile::FILE_NAME, game.log(),
            [] { return std::chrono::system_clock::now(); });
        recorded->load();
        // The plain pointer has to be taken before the move on the next line, which leaves
        // recorded null.
        service->recorded = recorded.get();
        service->notifier = std::move(recorded);
    }
    game.log().line(std::string("Reminders: ") + service->notifier->name());
    // The activity gets a plain pointer; ownership stays with the service, which the game keeps
    // from the end of this function.
    logic->nativeActivity().setNotifier(service->notifier.get());
    IReminderNotifier* notifier = service->notifier.get();
    // Captures the notifier's own address rather than the local service variable, which is emptied
    // by the move below. The notifier itself does not move, so the pointer stays good.
    service->frame = game.engine().onFrame.subscribe([notifier] { notifier->update(); });
    if (RecordedReminderNotifier* recorded = service->recorded) {
        // A reminder that came due while the game was closed greets the player at the menu.
        service->lateStart = logic->onLateGameStart.subscribe([&game, recorded] {
            if (std::optional<RecordedReminder> due = recorded->takeDue()) {
                if (auto* banner = game.find<GuiReminderBanner>()) {
                    banner->show(due->text);
                }
            }
        });
    }
    // Comes last because service is null after the move, and everything above still reads it.
    game.addService<ReminderService>(std::move(service));
}

}  // namespace

void registerServiceComponents(engine::ComponentFactory& factory, Game& game) {
    addComponentType<MRAdManager>(factory, game, "MRAdManager");
    addComponentType<AnalyticsManager>(factory, game, "AnalyticsManager");
    addComponentType<MRLocalNotifications>(factory, game, "MRLocalNotifications");
    addComponentType<GuiConsentDialog>(factory, game, "GuiConsentDialog");
    addComponentType<GuiRewardedBreak>(factory, game, "GuiRewardedBreak");
    addComponentType<GuiReminderBanner>(factory, game, "GuiReminderBanner");
}

// The three steps pass nothing to each other. Analytics and advertising both reach the shop, but
// they fill different hooks on it.
void wireServices(Game& game) {
    wireAnalytics(game);
    wireAdvertising(game);
    wireReminders(game);
}

}  // namespace mr
