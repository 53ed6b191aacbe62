/*
 * Copies JSON members into a caller's fields after checking their type and range. The public calls
 * look a name up, then hand the value to read(), or to readInRange() when bounds are given; a
 * rejected value leaves its field as it was. Calls chain, and reading goes on after a failure, so
 * later fields are still filled while the first message is kept. The caller therefore tests ok()
 * once, after the chain.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace mr::engine {

// Reads a component's fields from its JSON, collecting the first problem as
// "field: what is wrong". Missing optional fields keep their defaults.
class FieldReader {
  public:
    // Keeps a reference, not a copy, so the JSON must outlive the reader.
    explicit FieldReader(const nlohmann::json& data) : data_(data) {}

    template <typename T>
    FieldReader& optional(const char* name, T& out) {
        auto it = data_.find(name);
        // find() also gives end() when the data is not an object, so an optional field then keeps
        // its default. A member that is present but null is not missing: it goes on to the type
        // check.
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

    // The same for a number that sizes, indexes or multiplies something: it must also lie
    // within [lo, hi], else "must be a whole number from lo to hi" (or "a number").
    template <typename T>
    FieldReader& optional(const char* name, T& out, T lo, T hi) {
        auto it = data_.find(name);
        if (it != data_.end()) {
            readInRange(name, *it, out, lo, hi);
        }
        return *this;
    }
    // T is deduced from the field and both bounds, so all three must have the same type: a float
    // field needs 0.0f, not 0.
    template <typename T>
    FieldReader& required(const char* name, T& out, T lo, T hi) {
        auto it = data_.find(name);
        if (it == data_.end()) {
            fail(name, "is missing");
            return *this;
        }
        readInRange(name, *it, out, lo, hi);
        return *this;
    }

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

  private:
    template <typename T>
    void readInRange(const char* name, const nlohmann::json& v, T& out, T lo, T hi) {
        static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>, "a range needs a number");
        // An enum is written in JSON as its number, so it follows the whole-number rules: 2.0 is
        // refused, 2 passes.
        const bool whole = std::is_integral_v<T> || std::is_enum_v<T>;
        const bool fits = whole ? v.is_number_integer() : v.is_number();
        // Bounds are compared as double, before any narrowing. For an int field, 5000000000 is
        // seen at full size and refused instead of wrapping into the range.
        const double value = fits ? v.get<double>() : 0.0;
        // The finite test is needed because every comparison with NaN is false, so NaN would slip
        // past both bounds.
        if (!fits || !std::isfinite(value) || value < static_cast<double>(lo) ||
            value > static_cast<double>(hi)) {
            const std::string what =
                std::string(whole ? "must be a whole number from " : "must be a number from ") +
                number(lo) + " to " + number(hi);
            if (error_.empty()) {
                error_ = std::string(name) + ": " + what;
            }
            return;
        }
        if constexpr (std::is_enum_v<T>) {
            out = static_cast<T>(v.get<int>());
        } else {
            out = v.get<T>();
        }
    }
    template <typename T>
    static std::string number(T x) {
        if constexpr (std::is_enum_v<T>) {
            return std::to_string(static_cast<int>(x));
        } else if constexpr (std::is_integral_v<T>) {
            return std::to_string(x);
        } else {
            std::string text = std::to_string(x);
            // to_string gives six decimals: 0.5 becomes "0.500000", then "0.5". For 100.0 the
            // point stops the trimming at "100.", so the zeros of the whole part survive.
            text.erase(text.find_last_not_of('0') + 1);
            if (!text.empty() && text.back() == '.') {
                text.pop_back();
            }
            return text;
        }
    }

    template <typename T>
    void read(const char* name, const nlohmann::json& v, T& out) {
        // bool must come first, since it also counts as an integral type and would otherwise
        // demand a number.
        if constexpr (std::is_same_v<T, bool>) {
            if (!v.is_boolean()) {
                return fail(name, "must be true or false");
            }
        } else if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
            if (!v.is_number_integer()) {
                return fail(name, "must be a whole number");
            }
            // A whole number beyond the field's type would wrap around on the way in.
            using Limits = std::numeric_limits<std::conditional_t<std::is_enum_v<T>, int, T>>;
            // The two signs are compared in their own 64-bit types, as a mixed comparison would
            // turn a negative into a huge positive. For an unsigned 8-bit field, 300 exceeds 255
            // and -1 lies below 0, so both are refused.
            if (v.is_number_unsigned()
                    ? v.get<std::uint64_t>() > static_cast<std::uint64_t>(Limits::max())
                    : v.get<std::int64_t>() < static_cast<std::int64_t>(Limits::lowest())) {
                return fail(name, "is out of range");
            }
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!v.is_number() || !std::isfinite(v.get<double>())) {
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
