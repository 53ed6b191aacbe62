/*
 * Checks the dictionary reader and writer against stored byte streams, edited copies of them and
 * streams assembled by hand. Each stored vector is a `.bin` stream with a `.json` list of the
 * pairs it holds, so reading and writing are compared with the same reference. The damaged inputs
 * start from a valid vector and change a few bytes, which ties the expected error to that one
 * change. `StreamBuilder` covers record layouts that the vectors do not use. Several patterns
 * spell out exact bytes of `one.bin`, `negatives.bin` and `empty.bin`, so regenerating those files
 * can mean updating the patterns too.
 */
#include "game/progression/NrbfDictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace mr {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Goes through a string, and the conversion to `std::uint8_t` is modulo 256, so a byte such as
// 0xFF arrives as 255 whether `char` is signed or not.
Bytes readBytes(const std::filesystem::path& path) {
    const std::string s = test::readFile(path);
    return Bytes(s.begin(), s.end());
}

std::filesystem::path vectorDir() {
    return test::vectorsDir() / "nrbf";
}

// Keeps the order of the JSON array, because the tests compare pairs by position as well as by
// value. A missing field or a wrong type throws, which GoogleTest reports as a failure of the
// calling test.
std::vector<NrbfPair> vectorPairs(const std::string& name) {
    const auto json = nlohmann::json::parse(test::readFile(vectorDir() / (name + ".json")));
    std::vector<NrbfPair> pairs;
    for (const auto& p : json.at("pairs")) {
        pairs.emplace_back(p.at(0).get<std::int32_t>(), p.at(1).get<std::int32_t>());
    }
    return pairs;
}

// Replaces the first occurrence of `from` (which must exist) by `to`.
Bytes patched(Bytes bytes, const Bytes& from, const Bytes& to) {
    auto it = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    // An `ASSERT_` macro returns without a value and would not compile in a function that returns
    // `Bytes`. The check therefore only records the failure, and the input comes back unchanged
    // below.
    EXPECT_NE(it, bytes.end()) << "pattern not found";
    if (it == bytes.end()) {
        return bytes;
    }
    // The offset is kept because `erase` invalidates `it`. `from` and `to` may differ in length,
    // as when a two-byte string length is replaced by five bytes.
    const auto at = it - bytes.begin();
    bytes.erase(it, it + static_cast<std::ptrdiff_t>(from.size()));
    bytes.insert(bytes.begin() + at, to.begin(), to.end());
    return bytes;
}

const char* const kVectors[] = {"empty", "one", "negatives", "profile_small"};

TEST(NrbfDictionary, ReadsEveryVectorInFileOrder) {
    for (const std::string name : kVectors) {
        SCOPED_TRACE(name);
        const auto result = NrbfDictionary::read(readBytes(vectorDir() / (name + ".bin")));
        ASSERT_TRUE(result.ok()) << result.error;
        EXPECT_EQ(result.pairs, vectorPairs(name));
        // None of these vectors has an overwritten key, so the modification count equals the
        // number of pairs.
        EXPECT_EQ(result.version, static_cast<std::int32_t>(result.pairs.size()));
    }
}

TEST(NrbfDictionary, WriterReproducesEveryVectorByteForByte) {
    for (const std::string name : kVectors) {
        SCOPED_TRACE(name);
        const Bytes expected = readBytes(vectorDir() / (name + ".bin"));
        // The pairs alone go in, so HashSize and Version in the output must follow from the
        // insertions for the bytes to match.
        const Bytes written = NrbfDictionary::fromPairs(vectorPairs(name)).write();
        EXPECT_EQ(written, expected);
    }
}

TEST(NrbfDictionary, BucketCountGrowsLikeDotNet) {
    struct Case {
        int inserts;
        std::int32_t hashSize;
    };
    // A bucket count holds until the entries exceed it, then moves to a prime at least twice as
    // large: the 4th insert takes 3 to 7, the 8th 7 to 17, the 18th 17 to 37 and the 38th 37 to
    // 89. The cases sit on both sides of the first two steps.
    const Case cases[] = {{0, 0}, {1, 3}, {3, 3}, {4, 7}, {7, 7}, {8, 17}, {18, 37}, {38, 89}};
    for (const auto& c : cases) {
        NrbfDictionary d;
        for (int i = 0; i < c.inserts; ++i) {
            // The keys are distinct, so each call adds an entry and the version ends at the number
            // of inserts.
            d.set(i * 3, i);
        }
        EXPECT_EQ(d.hashSize(), c.hashSize) << c.inserts << " inserts";
        EXPECT_EQ(d.version(), c.inserts);
    }
}

TEST(NrbfDictionary, OverwriteKeepsEntryOrderAndCountsAsModification) {
    // The third pair reuses key 5. It replaces the value in the first position, leaving two
    // entries but a version of 3.
    const auto d = NrbfDictionary::fromPairs({{5, 1}, {2, 2}, {5, 9}});
    EXPECT_EQ(d.pairs(), (std::vector<NrbfPair>{{5, 9}, {2, 2}}));
    EXPECT_EQ(d.version(), 3);
    EXPECT_EQ(d.get(5), 9);
    EXPECT_FALSE(d.get(7).has_value());
}

TEST(NrbfDictionary, LargeProfileRoundTrips) {
    // Every profile key and 173 mission statuses, as the cloud snapshot holds them.
    std::vector<NrbfPair> pairs;
    for (std::int32_t k = 0; k < 256; ++k) {
        // The values run from -1000000 to 1019345 and change sign between keys 126 and 127, so
        // both signs go through the round trip.
        pairs.emplace_back(k, k * 7919 - 1000000);
    }
    for (std::int32_t n = 0; n < 173; ++n) {
        pairs.emplace_back(1000 + n, n % 3);
    }
    const auto d = NrbfDictionary::fromPairs(pairs);
    const Bytes bytes = d.write();
    // The first pair carries the full class description. Each later one refers back to it and
    // takes 17 bytes: a record type, an object id, a metadata id, the key and the value, or 1 + 4
    // * 4. With 429 pairs that makes 1352 + 17 * 428 = 8628.
    EXPECT_EQ(bytes.size(), 1352u + 17u * (pairs.size() - 1));

    const auto result = NrbfDictionary::read(bytes);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.pairs, pairs);
    EXPECT_EQ(result.version, 429);
    EXPECT_EQ(result.hashSize, 431);

    // What .NET rebuilds from the file writes the same bytes again.
    EXPECT_EQ(NrbfDictionary::fromRead(result).write(), bytes);
}

TEST(NrbfDictionary, BucketsWithoutPairsKeepAnEmptyPairArray) {
    // one.bin with its only pair cut out: HashSize 3 and a pair array of length 0.
    const Bytes one = readBytes(vectorDir() / "one.bin");
    // The start of the pair's class record: type 4 followed by object id -4 in little-endian
    // order. Everything from here on is dropped, including the end marker, which is why 0x0B is
    // appended again.
    const Bytes element = {0x04, 0xFC, 0xFF, 0xFF, 0xFF};
    Bytes bytes(one.begin(), std::search(one.begin(), one.end(), element.begin(), element.end()));
    bytes.push_back(0x0B);
    // The last four bytes of the pattern are the array length, lowered from 1 to 0 to agree with
    // the removed element.
    bytes = patched(bytes, {0x07, 3, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0},
                    {0x07, 3, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0});

    const auto result = NrbfDictionary::read(bytes);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_TRUE(result.pairs.empty());
    EXPECT_EQ(result.hashSize, 3);

    // .NET keeps the buckets and writes the empty array again; so must the writer.
    const auto rebuilt = NrbfDictionary::fromRead(result);
    EXPECT_EQ(rebuilt.write(), bytes);
}

TEST(NrbfDictionary, EveryTruncationOfAVectorIsAnError) {
    const Bytes full = readBytes(vectorDir() / "one.bin");
    // Stops one byte short of the full size, so the longest prefix lacks only the MessageEnd byte
    // and must still fail.
    for (std::size_t length = 0; length < full.size(); ++length) {
        const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
        const auto result = NrbfDictionary::read(cut);
        EXPECT_FALSE(result.ok()) << "length " << length;
        EXPECT_TRUE(result.pairs.empty());
    }
}

TEST(NrbfDictionary, TrailingBytesAfterMessageEndAreIgnored) {
    Bytes bytes = readBytes(vectorDir() / "negatives.bin");
    bytes.insert(bytes.end(), {0xDE, 0xAD, 0x00});
    const auto result = NrbfDictionary::read(bytes);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.pairs, vectorPairs("negatives"));
}

TEST(NrbfDictionary, MalformedStreamsAreRejectedWithAReason) {
    const Bytes one = readBytes(vectorDir() / "one.bin");
    const Bytes negatives = readBytes(vectorDir() / "negatives.bin");
    const Bytes empty = readBytes(vectorDir() / "empty.bin");
    // Three neighbouring members of the dictionary: a reference to the comparer (object 2),
    // HashSize 3 and a reference to the pair array (object 3). Matching them together keeps the
    // patch from hitting another 3 in the stream.
    const Bytes hashSizeRegion = {0x09, 0x02, 0, 0, 0, 0x03, 0, 0, 0, 0x09, 0x03, 0, 0, 0};
    Bytes unknownRecord(one.begin(), one.end() - 1);
    unknownRecord.push_back(0x15);
    // Every mention of the pair type, so the records themselves are no longer pairs of Int32.
    Bytes pairOfInt64 = one;
    const std::string from = "Pair`2[[System.Int32";
    // Only the two digits change, so the length prefixes of the names stay right and the type
    // check is what fails. An edited name no longer matches, so searching again from the same
    // position moves on to the next one.
    for (auto it = pairOfInt64.begin(); (it = std::search(it, pairOfInt64.end(), from.begin(),
                                                          from.end())) != pairOfInt64.end();) {
        it[from.size() - 2] = '6';
        it[from.size() - 1] = '4';
    }
    struct Case {
        const char* what;
        Bytes bytes;
        const char* errorContains;
    };
    // String lengths are stored in groups of seven bits, lowest first: E0 01 is 96 + 128 = 224, FF
    // FF 03 is 65535, and FF FF FF FF 07 is 2147483647. The first oversized value runs past the
    // data, the second hits the limit. In the duplicate case key 5 becomes -1, which the stream
    // already holds.
    const Case cases[] = {
        {"empty input", {}, "empty"},
        {"missing MessageEnd", Bytes(one.begin(), one.end() - 1), "MessageEnd"},
        {"duplicate key",
         patched(negatives, {0x01, 0xFA, 0xFF, 0xFF, 0xFF, 0xFC, 0xFF, 0xFF, 0xFF, 5, 0, 0, 0},
                 {0x01, 0xFA, 0xFF, 0xFF, 0xFF, 0xFC, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
         "duplicate key -1"},
        {"class name length beyond the cap",
         patched(one, {0xE0, 0x01}, {0xFF, 0xFF, 0xFF, 0xFF, 0x07}), "exceeds the limit"},
        {"string length past the end", patched(one, {0xE0, 0x01}, {0xFF, 0xFF, 0x03}),
         "past the end"},
        {"array length beyond the cap",
         patched(one, {0x07, 3, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0},
                 {0x07, 3, 0, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}),
         "array length"},
        {"array longer than its elements",
         patched(one, {0x07, 3, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0},
                 {0x07, 3, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}),
         "MessageEnd"},
        {"member count beyond the cap",
         patched(one, {0x04, 0, 0, 0, 0x07}, {0xFF, 0xFF, 0, 0, 0x07}), "member count"},
        {"HashSize 0 with pairs",
         patched(one, hashSizeRegion, {0x09, 0x02, 0, 0, 0, 0, 0, 0, 0, 0x09, 0x03, 0, 0, 0}),
         "HashSize 0"},
        {"negative HashSize",
         patched(one, hashSizeRegion,
                 {0x09, 0x02, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x09, 0x03, 0, 0, 0}),
         "negative HashSize"},
        {"unresolved comparer reference",
         patched(one, hashSizeRegion, {0x09, 0x22, 0, 0, 0, 3, 0, 0, 0, 0x09, 0x03, 0, 0, 0}),
         "unresolved reference to object 34"},
        {"pairs missing while HashSize is set",
         patched(empty, {0x09, 0x02, 0, 0, 0, 0, 0, 0, 0}, {0x09, 0x02, 0, 0, 0, 3, 0, 0, 0}),
         "KeyValuePairs is missing"},
        {"not a dictionary of Int32",
         patched(one, {'I', 'n', 't', '3', '2'}, {'I', 'n', 't', '6', '4'}), "Dictionary<int,int>"},
        {"pair of another type", pairOfInt64, "element 0 is not a KeyValuePair<int,int>"},
        {"object id defined twice", patched(one, {0x04, 0x02, 0, 0, 0}, {0x04, 0x01, 0, 0, 0}),
         "defined twice"},
        {"wrong header", patched(one, {0x00, 0x01}, {0x05, 0x01}), "SerializationHeaderRecord"},
        {"unsupported record type", unknownRecord, "unsupported record type 21"},
        {"unknown metadata",
         patched(negatives, {0xFB, 0xFF, 0xFF, 0xFF, 0xFC}, {0xFB, 0xFF, 0xFF, 0xFF, 0xF0}),
         "unknown metadata"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = NrbfDictionary::read(c.bytes);
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error.find(c.errorContains), std::string::npos) << result.error;
        EXPECT_TRUE(result.pairs.empty());
    }
}

// A small stream builder for layouts other writers may produce.
class StreamBuilder {
  public:
    StreamBuilder& u8(std::uint8_t v) {
        _b.push_back(v);
        return *this;
    }
    // Little-endian. The cast to unsigned comes before the shift so that negative ids work too:
    // -10 becomes F6 FF FF FF.
    StreamBuilder& i32(std::int32_t v) {
        for (int i = 0; i < 4; ++i) {
            _b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        }
        return *this;
    }
    // Writes the length seven bits at a time, with the high bit set while more follow. The `do`
    // loop makes an empty string still write its single zero length byte.
    StreamBuilder& str(const std::string& s) {
        auto n = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = n & 0x7F;
            n >>= 7;
            _b.push_back(n ? (b | 0x80) : b);
        } while (n);
        _b.insert(_b.end(), s.begin(), s.end());
        return *this;
    }
    // Record type 0, then the root id, header id -1 and format version 1.0. The root id must match
    // the id given to the dictionary object, which is 1 in the streams below.
    StreamBuilder& header(std::int32_t root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
    Bytes bytes() const { return _b; }

  private:
    Bytes _b;
};

const std::string kInt32 = "[System.Int32, System.Private.CoreLib, Version=4.0.0.0]";
const std::string kDictName =
    "System.Collections.Generic.Dictionary`2[" + kInt32 + "," + kInt32 + "]";
// 154 characters long, so its length prefix takes two bytes, 9A 01. `kInt32` must stay defined
// above both names, since strings at this scope are initialised in order of definition.
const std::string kPairName =
    "System.Collections.Generic.KeyValuePair`2[" + kInt32 + "," + kInt32 + "]";

TEST(NrbfDictionary, ReadsOtherValidLayouts) {
    // Library records, members in another order, pairs as top-level objects reached by
    // reference after the array, an untyped pair record, a null run and the comparer as null.
    StreamBuilder typedPairsLater;
    typedPairsLater.header()
        .u8(12)
        .i32(7)
        .str("System.Private.CoreLib")
        .u8(5)
        .i32(1)
        .str(kDictName)
        .i32(4)
        .str("KeyValuePairs")
        .str("HashSize")
        .str("Comparer")
        .str("Version")
        .u8(2)
        .u8(0)
        .u8(2)
        .u8(0)
        .u8(8)
        .u8(8)
        .i32(7)  // library
        .u8(9)
        .i32(3)
        .i32(5)
        .u8(10)
        .i32(12)
        .u8(16)
        .i32(3)
        .i32(2)
        .u8(9)
        .i32(-10)
        .u8(9)
        .i32(-11)
        .u8(4)
        .i32(-10)
        .str(kPairName)
        .i32(2)
        .str("value")
        .str("key")
        .u8(0)
        .u8(0)
        .u8(8)
        .u8(8)
        .i32(70)
        .i32(7)
        .u8(2)
        .i32(-11)
        .str(kPairName)
        .i32(2)
        .str("key")
        .str("value")
        .u8(8)
        .u8(8)
        .i32(-3)
        .u8(8)
        .u8(8)
        .i32(30)
        .u8(11);

    StreamBuilder emptyWithNullPairs;
    // A null pair array is accepted here because HashSize is 0; the malformed case with HashSize 3
    // and no pairs is rejected.
    emptyWithNullPairs.header()
        .u8(4)
        .i32(1)
        .str(kDictName)
        .i32(4)
        .str("Version")
        .str("Comparer")
        .str("HashSize")
        .str("KeyValuePairs")
        .u8(0)
        .u8(2)
        .u8(0)
        .u8(2)
        .u8(8)
        .u8(8)
        .i32(0)
        .u8(10)
        .i32(0)
        .u8(10)
        .u8(11);

    StreamBuilder arrayWithNullRunThenPair;  // the run of nulls is not a pair: an error
    // One null and one pair fill the declared length of 2 exactly, so the error must come from the
    // null element and not from the count.
    arrayWithNullRunThenPair.header()
        .u8(4)
        .i32(1)
        .str(kDictName)
        .i32(4)
        .str("Version")
        .str("Comparer")
        .str("HashSize")
        .str("KeyValuePairs")
        .u8(0)
        .u8(2)
        .u8(0)
        .u8(2)
        .u8(8)
        .u8(8)
        .i32(1)
        .u8(10)
        .i32(3)
        .u8(16)
        .i32(3)
        .i32(2)
        .u8(13)
        .u8(1)
        .u8(4)
        .i32(-4)
        .str(kPairName)
        .i32(2)
        .str("key")
        .str("value")
        .u8(0)
        .u8(0)
        .u8(8)
        .u8(8)
        .i32(1)
        .i32(2)
        .u8(11);

    StreamBuilder deepNesting;
    deepNesting.header();
    for (int i = 0; i < 100; ++i) {
        // Each record has a single member whose value is the next record, so the depth grows by
        // one per pass. The ids differ to avoid the duplicate id error, and the stream has no end
        // because the depth limit must stop the reader first.
        deepNesting.u8(2).i32(i + 1).str("X").i32(1).str("m");
    }

    const auto a = NrbfDictionary::read(typedPairsLater.bytes());
    ASSERT_TRUE(a.ok()) << a.error;
    // The first pair record lists `value` before `key`, so 70 then 7 must be matched by member
    // name to give {7, 70}.
    EXPECT_EQ(a.pairs, (std::vector<NrbfPair>{{7, 70}, {-3, 30}}));
    // Version 12 and HashSize 5 are reported as stored, not worked out from the two pairs.
    EXPECT_EQ(a.version, 12);
    EXPECT_EQ(a.hashSize, 5);

    const auto b = NrbfDictionary::read(emptyWithNullPairs.bytes());
    ASSERT_TRUE(b.ok()) << b.error;
    EXPECT_TRUE(b.pairs.empty());

    const auto c = NrbfDictionary::read(arrayWithNullRunThenPair.bytes());
    ASSERT_FALSE(c.ok());
    EXPECT_NE(c.error.find("element 0"), std::string::npos) << c.error;

    const auto d = NrbfDictionary::read(deepNesting.bytes());
    ASSERT_FALSE(d.ok());
    EXPECT_NE(d.error.find("nested"), std::string::npos) << d.error;
}

}  // namespace
}  // namespace mr
