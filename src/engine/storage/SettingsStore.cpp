#include "engine/storage/SettingsStore.h"

#include "engine/core/Log.h"

namespace mr::engine {

SettingsStore::SettingsStore(std::filesystem::path file, Log* log)
    : file_(std::move(file)), log_(log) {}

bool SettingsStore::load() {
    return true;
}

bool SettingsStore::has(std::string_view key) const {
    return values_.find(key) != values_.end();
}

int SettingsStore::get(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void SettingsStore::set(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), value);
    } else if (it->second != value) {
        it->second = value;
    } else {
        return;
    }
    dirty_ = true;
}

void SettingsStore::remove(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        values_.erase(it);
        dirty_ = true;
    }
}

void SettingsStore::deleteAll() {
    if (!values_.empty()) {
        dirty_ = true;
    }
    values_.clear();
}

bool SettingsStore::flush() {
    dirty_ = false;
    return true;
}

}  // namespace mr::engine
