#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace mr {

// What the advertising manager calls on the platform: the consent SDK, the advertising SDK
// with its rewarded videos and two mediation adapters, the platform's version and its
// internet reachability. A phone build puts the real SDKs behind these; the desktop has a
// provider of its own (DesktopAdProvider) and tests put in doubles.
//
// Answers may come at once or on a later frame; the manager copes with both.

// A loaded rewarded video.
class IRewardedAd {
  public:
    virtual ~IRewardedAd() = default;
    // Whether it can be shown now.
    virtual bool canShowAd() const = 0;
    // How it is named in log lines.
    virtual std::string describe() const = 0;
    // Shows it full screen; `closed` fires once when the player closes it. `watched` tells
    // whether it was seen to its end (a video closed early earns nothing).
    virtual void show() = 0;
    engine::Event<bool /*watched*/> closed;
};

class IConsentProvider {
  public:
    enum class ConsentStatus { Unknown = 0, Required = 1, NotRequired = 2, Obtained = 3 };
    struct Error {
        int code = 0;
        std::string message;
    };
    using Done = std::function<void(std::optional<Error>)>;

    virtual ~IConsentProvider() = default;
    // Refreshes the consent information (`underAgeOfConsent`: the request flag for users
    // under the age of consent).
    virtual void requestConsentInfoUpdate(bool underAgeOfConsent, Done done) = 0;
    virtual ConsentStatus consentStatus() const = 0;
    virtual bool canRequestAds() const = 0;
    virtual bool isConsentFormAvailable() const = 0;
    // Shows the consent form if the status asks for it; `dismissed` fires when it closes.
    virtual void loadAndShowConsentFormIfRequired(Done dismissed) = 0;
    // Forgets the stored consent information.
    virtual void reset() = 0;
};

class IAdProvider {
  public:
    using Loaded = std::function<void(std::shared_ptr<IRewardedAd>)>;

    virtual ~IAdProvider() = default;
    // The platform's version, as an API level.
    virtual int apiLevel() const = 0;
    virtual bool internetReachable() const = 0;
    // Starts the advertising SDK; `done` fires when it has started.
    virtual void initialize(std::function<void()> done) = 0;
    // Loads a rewarded video of the unit `unitId`; `loaded` gets it, or nullptr.
    virtual void loadRewarded(const std::string& unitId, Loaded loaded) = 0;
    // The two mediation adapters: the GDPR status with the consent message version, and
    // the has-user-consent flag.
    virtual void setGdprConsent(bool consented, std::string_view messageVersion) = 0;
    virtual void setHasUserConsent(bool consented) = 0;
};

const char* consentStatusName(IConsentProvider::ConsentStatus status);

}  // namespace mr
