#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace mr {

using NrbfPair = std::pair<std::int32_t, std::int32_t>;

// What a cloud snapshot decodes to: the pairs in the order the file lists them, and the
// two bookkeeping members of the serialised dictionary. `error` is empty on success.
struct NrbfReadResult {
    std::vector<NrbfPair> pairs;
    std::int32_t version = 0;
    std::int32_t hashSize = 0;
    std::string error;

    bool ok() const { return error.empty(); }
};

// A .NET `Dictionary<int,int>` as BinaryFormatter (MS-NRBF) stores it.
//
// The object keeps the dictionary's entry order, its version counter and its bucket count
// exactly as .NET maintains them, so `write()` produces the bytes .NET writes for the same
// sequence of operations. Keys are never removed: the save code only inserts and overwrites.
//
// `read()` parses the record grammar in general (class records with or without member
// types, metadata reuse, arrays, strings, libraries, references, null runs), checks every
// length against the input and against fixed caps, resolves references, and then requires
// the root object to be a dictionary of Int32 to Int32. A stream whose HashSize is 0 while
// it carries pairs is rejected: .NET would read it as an empty dictionary and silently drop
// every pair, and no writer produces it, so the bytes are treated as damaged.
class NrbfDictionary {
  public:
    NrbfDictionary() = default;

    // The dictionary made by assigning the pairs in order (a repeated key overwrites).
    static NrbfDictionary fromPairs(const std::vector<NrbfPair>& pairs);
    // The dictionary .NET rebuilds from a decoded snapshot: buckets sized from HashSize,
    // pairs added in file order, version taken over from the file. `read` must have succeeded.
    static NrbfDictionary fromRead(const NrbfReadResult& read);

    static NrbfReadResult read(std::span<const std::uint8_t> bytes);
    std::vector<std::uint8_t> write() const;

    // Inserts or overwrites; both count as a modification, as the .NET indexer does.
    void set(std::int32_t key, std::int32_t value);
    std::optional<std::int32_t> get(std::int32_t key) const;
    bool contains(std::int32_t key) const { return _index.count(key) != 0; }
    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }

    const std::vector<NrbfPair>& pairs() const { return _entries; }
    std::int32_t version() const { return _version; }
    std::int32_t hashSize() const { return _hashSize; }

    // The bucket count .NET picks for at least `min` buckets (its prime table, then odd
    // primes p with (p - 1) not divisible by 101).
    static std::int32_t netPrimeAtLeast(std::int32_t min);

  private:
    std::vector<NrbfPair> _entries;
    std::unordered_map<std::int32_t, std::size_t> _index;
    std::int32_t _version = 0;
    std::int32_t _hashSize = 0;
};

}  // namespace mr
