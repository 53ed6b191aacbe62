// Feeds arbitrary bytes to the legacy save import, both as a plaintext and as a file's
// ciphertext, and maps whatever loads onto a sink that checks every write.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "game/progression/LoadOldData.h"

namespace {

class CheckingSink : public mr::ProfileSink {
  public:
    void setProfileValue(std::string_view key, int) override {
        if (key.empty()) {
            std::abort();
        }
    }
    void setMissionStatus(int mission, int status) override {
        if (mission < 0 || mission >= 107 || mission == 103 || (status != 0 && status != 2)) {
            std::abort();
        }
    }
};

void parse(mr::LoadOldData& loader, std::string_view text, int version) {
    const auto result = loader.loadDataFromVersion(text, version);
    if (result == mr::LoadOldData::LDS_DataLoadedOK) {
        CheckingSink sink;
        mr::LoadOldData::copyAllDataToNewData(loader.data(), sink);
    } else if (!(loader.data() == mr::LegacySaveData{})) {
        std::abort();  // a failed parse must not leave values behind
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    {
        mr::LoadOldData loader(".");
        parse(loader, text, text.substr(0, 3) == "111" ? 111 : 112);
    }
    {
        mr::LoadOldData loader(".");
        int version = 0;
        const std::string plain =
            loader.Decrypt(std::span<const std::uint8_t>(data, size), version);
        if (plain.size() != size) {
            std::abort();  // a stream cipher keeps the length
        }
        parse(loader, plain, version);
    }
    return 0;
}
