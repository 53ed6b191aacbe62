#pragma once

#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace mr::engine {

// Reads a component's fields from its JSON, collecting the first problem as
// "field: what is wrong". Missing optional fields keep their defaults.
class FieldReader {
  public:
    explicit FieldReader(const nlohmann::json& data) : data_(data) {}

    template <typename T>
    FieldReader& optional(const char* name, T& out) {
        auto it = data_.find(name);
        if (it == data_.end()) {
            return *this;
        }
        read(name, *it, out);
        return *this;
    }

    template <typename T>
    FieldReader& required(const char* name, T& out) {
        auto it = data_.find(name);
        if (it == data_.end()) {
            fail(name, "is missing");
            return *this;
        }
        read(name, *it, out);
        return *this;
    }

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

  private:
    template <typename T>
    void read(const char* name, const nlohmann::json& v, T& out) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!v.is_boolean()) {
                return fail(name, "must be true or false");
            }
        } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
            if (!v.is_number_integer()) {
                return fail(name, "must be a whole number");
            }
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!v.is_number()) {
                return fail(name, "must be a number");
            }
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!v.is_string()) {
                return fail(name, "must be a string");
            }
        }
        if constexpr (std::is_enum_v<T>) {
            out = static_cast<T>(v.get<int>());
        } else {
            out = v.get<T>();
        }
    }
    void fail(const char* name, const char* what) {
        if (error_.empty()) {
            error_ = std::string(name) + ": " + what;
        }
    }

    const nlohmann::json& data_;
    std::string error_;
};

}  // namespace mr::engine
