/*
 * Reads and writes a Dictionary<int,int> in the binary layout used by .NET's BinaryFormatter, and
 * keeps the pairs in memory in insertion order along with the bucket count and version that the
 * layout also stores. Reading has two stages: a recursive parser first turns the whole stream into
 * tables of objects and class metadata, keyed by id, and only then is the root object checked and
 * its pairs extracted. The stages are split because a record may refer to an object that is
 * defined further on. The in-memory dictionary imitates .NET's growth through prime sizes, so the
 * bucket count it writes follows from the insertions made. Writing emits the records in a fixed
 * order with fixed ids, and that output can be parsed again by the reader here.
 */
#include "game/progression/NrbfDictionary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_set>

namespace mr {

namespace {

// ---------------------------------------------------------------------------------------------
// Names and constants shared by reader and writer.

constexpr std::string_view kInt32Assembly =
    "System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
constexpr std::string_view kDictionaryPrefix = "System.Collections.Generic.Dictionary`2";
constexpr std::string_view kPairPrefix = "System.Collections.Generic.KeyValuePair`2";
constexpr std::string_view kComparerPrefix = "System.Collections.Generic.GenericEqualityComparer`1";

// Builds a type name with each argument in its own brackets, since an assembly-qualified name
// contains commas. Arity 2 gives prefix[[System.Int32, mscorlib, ...],[System.Int32, mscorlib,
// ...]], the shape that isInt32Generic takes apart.
std::string genericName(std::string_view prefix, int arity) {
    std::string name(prefix);
    name += '[';
    for (int i = 0; i < arity; ++i) {
        if (i > 0) {
            name += ',';
        }
        name += '[';
        name += kInt32Assembly;
        name += ']';
    }
    name += ']';
    return name;
}

// True when `name` is `prefix` instantiated with `arity` arguments that are all System.Int32
// (any assembly qualification).
bool isInt32Generic(std::string_view name, std::string_view prefix, int arity) {
    if (name.substr(0, prefix.size()) != prefix) {
        return false;
    }
    // From here the view is consumed from the front, so each check looks at the next unread
    // character. A longer type name that merely starts with the prefix fails here, because '[' has
    // to follow at once.
    name.remove_prefix(prefix.size());
    if (name.empty() || name.front() != '[') {
        return false;
    }
    name.remove_prefix(1);
    for (int i = 0; i < arity; ++i) {
        if (i > 0) {
            if (name.empty() || name.front() != ',') {
                return false;
            }
            name.remove_prefix(1);
        }
        if (name.empty() || name.front() != '[') {
            return false;
        }
        const auto close = name.find(']');
        if (close == std::string_view::npos) {
            return false;
        }
        // Keeps the text between the brackets, then cuts it at the first comma to drop the
        // assembly part: "System.Int32, mscorlib, ..." becomes "System.Int32". With no comma, find
        // returns npos and the whole argument stays, so an unqualified name passes too.
        std::string_view arg = name.substr(1, close - 1);
        arg = arg.substr(0, arg.find(','));
        while (!arg.empty() && arg.back() == ' ') {
            arg.remove_suffix(1);
        }
        if (arg != "System.Int32") {
            return false;
        }
        name.remove_prefix(close + 1);
    }
    // Exactly the outer closing bracket must remain. A third argument leaves ",[...]]" and an
    // array type leaves "][]", and both are refused.
    return name == "]";
}

// The byte that opens each record. The numbers are fixed by the format: readRecord switches on
// them and write emits them, so they can't be renumbered.
enum RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

// How a member or array element is declared. BT_Primitive matters most to the reader: such values
// are stored bare, while values of the other kinds arrive as records with their own type byte.
enum BinaryType : std::uint8_t {
    BT_Primitive = 0,
    BT_String = 1,
    BT_Object = 2,
    BT_SystemClass = 3,
    BT_Class = 4,
    BT_ObjectArray = 5,
    BT_StringArray = 6,
    BT_PrimitiveArray = 7,
};

// Type codes for primitive values. The codes 0 and 4 have no entry, and the checks in
// readMemberType and readArrayRecord reject them by number.
enum PrimitiveType : std::uint8_t {
    PT_Boolean = 1,
    PT_Byte = 2,
    PT_Char = 3,
    PT_Decimal = 5,
    PT_Double = 6,
    PT_Int16 = 7,
    PT_Int32 = 8,
    PT_Int64 = 9,
    PT_SByte = 10,
    PT_Single = 11,
    PT_TimeSpan = 12,
    PT_DateTime = 13,
    PT_UInt16 = 14,
    PT_UInt32 = 15,
    PT_UInt64 = 16,
    PT_Null = 17,
    PT_String = 18,
};

// Caps on what a length field may ask for. A snapshot of the profile holds a few hundred
// pairs; these leave ample room while keeping a hostile file from allocating much.
constexpr std::uint32_t kMaxStringBytes = 1u << 16;
// Bounds the resize of the member name list in readClassInfo, which happens before any name has
// been read.
constexpr std::int32_t kMaxMembers = 1024;
constexpr std::int32_t kMaxArrayRank = 32;
// Applies to the product of all dimensions of an array, not just to each length.
constexpr std::int64_t kMaxArrayElements = 1 << 20;
// Shared by the whole stream: the members of every class and the elements of every array draw on
// the same budget, through chargeValues.
constexpr std::int64_t kMaxTotalValues = 1 << 21;
// readRecord calls itself through class members and array elements, so this limit on nesting also
// limits the use of the call stack.
constexpr int kMaxDepth = 64;

// ---------------------------------------------------------------------------------------------
// Object graph built while reading.

struct Value {
    // Null is the default, so a Value{} is already a null. Resizing a vector of values therefore
    // fills it with nulls, which readElements uses for null runs.
    enum class Kind : std::uint8_t { Null, Primitive, Ref };
    Kind kind = Kind::Null;
    // Kept beside the number so that int32Member can insist on an Int32 and not accept, say, an
    // Int64 that happens to fit.
    std::uint8_t primitiveType = 0;
    // Integers are widened to 64 bits, with their sign where the type has one. Single and Double
    // hold their raw bits, not a converted number.
    std::int64_t primitive = 0;
    // Id of the target object, meaningful only when kind is Ref. The target may not exist yet when
    // the value is read; extract checks that later.
    std::int32_t ref = 0;
};

// Declared type of one member or of an array's elements. primitiveType is filled in only for
// primitives and primitive arrays.
struct MemberType {
    std::uint8_t binaryType = BT_Object;
    std::uint8_t primitiveType = 0;
};

// Layout of a class, stored under the id of the object that first carried it. Later ClassWithId
// records name that id instead of repeating the layout. When memberTypes isn't empty it runs
// parallel to memberNames.
struct ClassMeta {
    std::string name;
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;  // empty when the record carries no type information
};

// One object of the stream. For a class, values runs parallel to the memberNames of its metadata;
// for an array it holds the elements in stream order, with several dimensions flattened. Strings
// keep no text, because extract needs only to know that the id exists.
struct Object {
    enum class Kind : std::uint8_t { Class, Array, String };
    Kind kind = Kind::Class;
    std::int32_t metaId = 0;  // for classes: the record whose metadata describes the members
    std::vector<Value> values;
};

// Holds the read position, the value budget and the tables for a single stream. None of this is
// reset, so each stream needs a new instance, as NrbfDictionary::read provides. The read methods
// return false on failure, and their callers pass that straight up.
class Parser {
  public:
    explicit Parser(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    // On failure out may already be partly filled, for example with the version or some pairs;
    // only its error is meaningful then.
    bool parse(NrbfReadResult& out) {
        if (parseStream(out)) {
            return true;
        }
        out.error = _error.empty() ? "invalid stream" : _error;
        return false;
    }

  private:
    bool parseStream(NrbfReadResult& out);

    // -- primitive reads; each fails with a positioned message when the input ends.
    bool fail(std::string message) {
        // The first message wins. It comes from the innermost call, which knows the exact cause,
        // and nothing raised later while unwinding can replace it.
        if (_error.empty()) {
            _error = std::move(message);
        }
        return false;
    }
    bool truncated() { return fail("truncated at offset " + std::to_string(_pos)); }
    // Relies on _pos never passing the end, or the unsigned subtraction would wrap to a huge
    // number. For that reason each read checks this count before it advances.
    std::size_t remaining() const { return _bytes.size() - _pos; }

    bool readU8(std::uint8_t& v) {
        if (remaining() < 1) {
            return truncated();
        }
        v = _bytes[_pos++];
        return true;
    }
    bool readI32(std::int32_t& v) {
        if (remaining() < 4) {
            return truncated();
        }
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i) {
            // Assembles the value byte by byte, lowest first, so the result doesn't depend on the
            // host's byte order or on alignment.
            u |= static_cast<std::uint32_t>(_bytes[_pos + i]) << (8 * i);
        }
        _pos += 4;
        v = static_cast<std::int32_t>(u);
        return true;
    }
    bool skip(std::size_t n) {
        if (remaining() < n) {
            return truncated();
        }
        _pos += n;
        return true;
    }
    bool readString(std::string& s);
    bool readPrimitive(std::uint8_t type, Value& v);
    bool readMemberType(std::uint8_t binaryType, MemberType& t);
    // Call this before allocating for n values. A null run of a few bytes can stand for a very
    // large number of elements, so the size of the input alone doesn't bound memory.
    bool chargeValues(std::int64_t n) {
        _valueBudget -= n;
        if (_valueBudget < 0) {
            return fail("too many values in the stream");
        }
        return true;
    }

    // -- records
    bool readRecord(Value& out, int depth, std::int64_t* nullRun);
    bool readClassRecord(std::uint8_t type, Value& out, int depth);
    bool readClassInfo(ClassMeta& meta, std::int32_t& id);
    bool readMembers(Object& object, const ClassMeta& meta, int depth);
    bool readArrayRecord(std::uint8_t type, Value& out, int depth);
    bool readElements(Object& array, std::int64_t count, const MemberType& elementType, int depth);
    bool registerObject(std::int32_t id, Object object);

    // -- interpretation
    bool extract(std::int32_t rootId, NrbfReadResult& out);
    const Object* find(const Value& v) const;
    const Value* member(const Object& object, std::string_view name) const;
    bool int32Member(const Object& object, std::string_view name, std::int32_t& v);

    std::span<const std::uint8_t> _bytes;
    // Offset of the next unread byte, never more than _bytes.size().
    std::size_t _pos = 0;
    std::string _error;
    std::int64_t _valueBudget = kMaxTotalValues;
    // Objects by id. An id is entered before its content is read, so an entry may be an empty
    // placeholder until its record is complete.
    std::unordered_map<std::int32_t, Object> _objects;
    // Class layouts by the id of the defining object. Every finished Class object has a metaId
    // present here, which is what lets extract and member use at().
    std::unordered_map<std::int32_t, ClassMeta> _metas;
    // Library ids announced so far. A non-system class may name only one of these, so the library
    // record has to come first.
    std::unordered_set<std::int32_t> _libraries;
    // Set only for records read at depth 0; parseStream uses it to tell a definition from a mere
    // reference.
    std::uint8_t _lastRecordType = 0;
};

// The length comes in groups of seven bits, lowest group first, and the high bit of a byte says
// that another follows. The bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 = 300. The text follows as
// raw bytes and isn't checked for valid encoding.
bool Parser::readString(std::string& s) {
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
        std::uint8_t b = 0;
        if (!readU8(b)) {
            return false;
        }
        // The fifth byte is shifted by 28, so a value up to 7 keeps the length within 31 bits.
        // Anything larger wouldn't fit a positive 32-bit integer.
        if (i == 4 && b > 0x07) {
            return fail("invalid string length at offset " + std::to_string(_pos - 1));
        }
        length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
        if ((b & 0x80) == 0) {
            break;
        }
        if (i == 4) {
            return fail("invalid string length at offset " + std::to_string(_pos - 1));
        }
    }
    if (length > kMaxStringBytes) {
        return fail("string length " + std::to_string(length) + " exceeds the limit of " +
                    std::to_string(kMaxStringBytes));
    }
    // Both limits are tested before the copy, so a false length causes neither a large allocation
    // nor a read past the input.
    if (length > remaining()) {
        return fail("string length " + std::to_string(length) + " at offset " +
                    std::to_string(_pos) + " runs past the end of the data");
    }
    s.assign(reinterpret_cast<const char*>(_bytes.data() + _pos), length);
    _pos += length;
    return true;
}

// Reads a bare value whose type is already known from the class layout, the array header or a
// MemberPrimitiveTyped record. Clears v first, so nothing of an earlier value survives.
bool Parser::readPrimitive(std::uint8_t type, Value& v) {
    v = Value{};
    v.kind = Value::Kind::Primitive;
    v.primitiveType = type;
    auto readLittle = [&](int size, bool isSigned) {
        if (remaining() < static_cast<std::size_t>(size)) {
            return truncated();
        }
        std::uint64_t u = 0;
        for (int i = 0; i < size; ++i) {
            u |= static_cast<std::uint64_t>(_bytes[_pos + i]) << (8 * i);
        }
        _pos += size;
        // Extends the sign of types narrower than 64 bits. For an SByte stored as FE, u >> 7 is 1,
        // so all bits above the low eight are set and the result is -2. Eight-byte values skip
        // this, since a shift by 64 would be undefined.
        if (isSigned && size < 8 && (u >> (8 * size - 1)) != 0) {
            u |= ~((std::uint64_t{1} << (8 * size)) - 1);
        }
        v.primitive = static_cast<std::int64_t>(u);
        return true;
    };
    switch (type) {
        case PT_Boolean:
        case PT_Byte:
            return readLittle(1, false);
        case PT_SByte:
            return readLittle(1, true);
        case PT_Int16:
            return readLittle(2, true);
        case PT_UInt16:
            return readLittle(2, false);
        case PT_Int32:
            return readLittle(4, true);
        case PT_UInt32:
        case PT_Single:
            return readLittle(4, false);
        case PT_Int64:
        case PT_UInt64:
        case PT_Double:
        case PT_TimeSpan:
        case PT_DateTime:
            return readLittle(8, false);
        // A character takes a variable number of bytes, and its first byte tells how many follow:
        // 41 has none, E2 has two more. Only that first byte is kept, but the rest must be skipped
        // so that the next read starts in the right place.
        case PT_Char: {
            std::uint8_t lead = 0;
            if (!readU8(lead)) {
                return false;
            }
            const std::size_t extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
            v.primitive = lead;
            return skip(extra);
        }
        // Both are stored as length-prefixed text. It is read only to move past it, and primitive
        // stays 0.
        case PT_Decimal:
        case PT_String: {
            std::string ignored;
            return readString(ignored);
        }
        default:
            return fail("unsupported primitive type " + std::to_string(type) + " at offset " +
                        std::to_string(_pos));
    }
}

// Reads the extra information that follows a declared type: a type code for primitives, a class
// name for system classes, a name and a library id for other classes, and nothing for the rest.
// The names are dropped, because extract judges objects by their own metadata and not by the
// declared member type.
bool Parser::readMemberType(std::uint8_t binaryType, MemberType& t) {
    t.binaryType = binaryType;
    switch (binaryType) {
        case BT_Primitive:
        case BT_PrimitiveArray:
            if (!readU8(t.primitiveType)) {
                return false;
            }
            if (t.primitiveType == PT_Null || t.primitiveType == 0 || t.primitiveType == 4 ||
                t.primitiveType > PT_String) {
                return fail("invalid primitive type " + std::to_string(t.primitiveType));
            }
            return true;
        case BT_String:
        case BT_Object:
        case BT_ObjectArray:
        case BT_StringArray:
            return true;
        case BT_SystemClass: {
            std::string name;
            return readString(name);
        }
        case BT_Class: {
            std::string name;
            std::int32_t library = 0;
            return readString(name) && readI32(library);
        }
        default:
            return fail("invalid member type " + std::to_string(binaryType));
    }
}

// Takes the id for the rest of the stream. Negative ids are fine, and write uses them for the
// pairs; only 0 and repeats are refused.
bool Parser::registerObject(std::int32_t id, Object object) {
    if (id == 0) {
        return fail("object id 0 is not allowed");
    }
    if (!_objects.emplace(id, std::move(object)).second) {
        return fail("object id " + std::to_string(id) + " is defined twice");
    }
    return true;
}

// Reads the part that the four record types with their own metadata have in common: id, class name
// and member names. The caller reads types and library, which only some of them carry.
bool Parser::readClassInfo(ClassMeta& meta, std::int32_t& id) {
    std::int32_t count = 0;
    if (!readI32(id) || !readString(meta.name) || !readI32(count)) {
        return false;
    }
    if (count < 0 || count > kMaxMembers) {
        return fail("member count " + std::to_string(count) + " out of range");
    }
    meta.memberNames.resize(static_cast<std::size_t>(count));
    for (auto& name : meta.memberNames) {
        if (!readString(name)) {
            return false;
        }
    }
    return true;
}

// Fills one value per member name, in declared order. Members declared primitive are stored bare;
// the rest are full records. Without type information each member is read as a record, so a
// primitive then has to come as MemberPrimitiveTyped.
bool Parser::readMembers(Object& object, const ClassMeta& meta, int depth) {
    if (!chargeValues(static_cast<std::int64_t>(meta.memberNames.size()))) {
        return false;
    }
    object.values.resize(meta.memberNames.size());
    for (std::size_t i = 0; i < meta.memberNames.size(); ++i) {
        // A class without type information leaves memberTypes empty, so that has to be tested
        // before indexing it.
        const bool inlinePrimitive =
            !meta.memberTypes.empty() && meta.memberTypes[i].binaryType == BT_Primitive;
        if (inlinePrimitive) {
            if (!readPrimitive(meta.memberTypes[i].primitiveType, object.values[i])) {
                // A null nullRun tells readRecord that a run of several nulls isn't allowed here,
                // as each member needs its own record.
                return false;
            }
        } else if (!readRecord(object.values[i], depth + 1, nullptr)) {
            return false;
        }
    }
    return true;
}

// Handles the five class record types. All end the same way: the layout is found or stored, the id
// is taken, the members are read, and out becomes a reference to the object.
bool Parser::readClassRecord(std::uint8_t type, Value& out, int depth) {
    std::int32_t id = 0;
    Object object;
    object.kind = Object::Kind::Class;
    const ClassMeta* meta = nullptr;

    if (type == ClassWithId) {
        std::int32_t metaId = 0;
        if (!readI32(id) || !readI32(metaId)) {
            return false;
        }
        // The layout has to be defined earlier in the stream than its first reuse. Unlike object
        // references, it can't be resolved later, because without it the length of the members is
        // unknown.
        auto it = _metas.find(metaId);
        if (it == _metas.end()) {
            return fail("class record " + std::to_string(id) + " refers to unknown metadata " +
                        std::to_string(metaId));
        }
        object.metaId = metaId;
        meta = &it->second;
    } else {
        ClassMeta fresh;
        if (!readClassInfo(fresh, id)) {
            return false;
        }
        if (type == SystemClassWithMembersAndTypes || type == ClassWithMembersAndTypes) {
            // The stream lists the type bytes of all members first and their extra information
            // afterwards, so the bytes have to be collected before any of them can be interpreted.
            std::vector<std::uint8_t> binaryTypes(fresh.memberNames.size());
            for (auto& b : binaryTypes) {
                if (!readU8(b)) {
                    return false;
                }
            }
            fresh.memberTypes.resize(binaryTypes.size());
            for (std::size_t i = 0; i < binaryTypes.size(); ++i) {
                if (!readMemberType(binaryTypes[i], fresh.memberTypes[i])) {
                    return false;
                }
            }
        }
        // Only the two non-system variants end with a library id. Reading it for a system class
        // would take four bytes from its first member.
        if (type == ClassWithMembers || type == ClassWithMembersAndTypes) {
            std::int32_t library = 0;
            if (!readI32(library)) {
                return false;
            }
            if (_libraries.count(library) == 0) {
                return fail("class record " + std::to_string(id) + " names unknown library " +
                            std::to_string(library));
            }
        }
        // Stored before the members are read, so a nested object of the same class can already
        // refer to this layout.
        if (!_metas.emplace(id, std::move(fresh)).second) {
            return fail("object id " + std::to_string(id) + " is defined twice");
        }
        object.metaId = id;
        meta = &_metas.at(id);
    }
    // Register first so the id is taken; the members are filled in afterwards. The map
    // holds nodes, so references into it stay valid while nested records are added.
    if (!registerObject(id, Object{})) {
        return false;
    }
    if (!readMembers(object, *meta, depth)) {
        return false;
    }
    // Replaces the placeholder with the finished object. Nested records can't have claimed the id
    // in the meantime, since registerObject refuses a second definition.
    _objects[id] = std::move(object);
    out = Value{};
    out.kind = Value::Kind::Ref;
    out.ref = id;
    return true;
}

// Appends exactly count elements or fails. Primitives are packed without record bytes; for other
// types one record may cover several elements, so the loop counts the elements and not the
// records.
bool Parser::readElements(Object& array, std::int64_t count, const MemberType& elementType,
                          int depth) {
    if (!chargeValues(count)) {
        return false;
    }
    if (elementType.binaryType == BT_Primitive) {
        // Every primitive takes at least one byte, so the input bounds the allocation.
        if (static_cast<std::uint64_t>(count) > remaining()) {
            return truncated();
        }
        array.values.resize(static_cast<std::size_t>(count));
        for (auto& v : array.values) {
            if (!readPrimitive(elementType.primitiveType, v)) {
                return false;
            }
        }
        return true;
    }
    // Reserves no more than the bytes left. A large count made up of null runs can be valid with
    // little input, and the vector then grows as the runs are read.
    array.values.reserve(static_cast<std::size_t>(
        std::min<std::uint64_t>(static_cast<std::uint64_t>(count), remaining())));
    while (static_cast<std::int64_t>(array.values.size()) < count) {
        Value v;
        // Has to start at 0 for every record, as readRecord changes it only for a null run. A
        // single ObjectNull leaves it at 0 and is appended as an ordinary null value.
        std::int64_t nulls = 0;
        if (!readRecord(v, depth + 1, &nulls)) {
            return false;
        }
        if (nulls > 0) {
            // With a count of 10 and 7 elements present, a run of 3 completes the array and a run
            // of 4 is an error.
            if (nulls > count - static_cast<std::int64_t>(array.values.size())) {
                return fail("null run of " + std::to_string(nulls) +
                            " overruns the array's length");
            }
            array.values.resize(array.values.size() + static_cast<std::size_t>(nulls));
        } else {
            array.values.push_back(v);
        }
    }
    return true;
}

// Handles the general array record and the three short forms for one-dimensional arrays. Each path
// ends with the id, the total element count and the element type, and from there on they share the
// same code.
bool Parser::readArrayRecord(std::uint8_t type, Value& out, int depth) {
    std::int32_t id = 0;
    std::int64_t count = 0;
    MemberType elementType;

    if (type == BinaryArray) {
        std::uint8_t arrayType = 0;
        std::int32_t rank = 0;
        if (!readI32(id) || !readU8(arrayType) || !readI32(rank)) {
            return false;
        }
        if (arrayType > 5) {
            return fail("invalid array type " + std::to_string(arrayType));
        }
        if (rank < 1 || rank > kMaxArrayRank) {
            return fail("array rank " + std::to_string(rank) + " out of range");
        }
        count = 1;
        for (std::int32_t i = 0; i < rank; ++i) {
            std::int32_t length = 0;
            if (!readI32(length)) {
                return false;
            }
            if (length < 0 || length > kMaxArrayElements) {
                return fail("array length " + std::to_string(length) + " out of range");
            }
            // Lengths of 2 and 3 give 6 elements in one flat list. Checking the product at every
            // step keeps it within 64 bits: it is at most 2^20 before a factor of at most 2^20, so
            // it can't exceed 2^40.
            count *= length;
            if (count > kMaxArrayElements) {
                return fail("array of more than " + std::to_string(kMaxArrayElements) +
                            " elements");
            }
        }
        // Array types 3 to 5 carry one lower bound per dimension. The bounds are read past but not
        // kept, since elements are only addressed by their position in the flat list.
        if (arrayType >= 3) {
            for (std::int32_t i = 0; i < rank; ++i) {
                std::int32_t lowerBound = 0;
                if (!readI32(lowerBound)) {
                    return false;
                }
            }
        }
        std::uint8_t binaryType = 0;
        if (!readU8(binaryType) || !readMemberType(binaryType, elementType)) {
            return false;
        }
    } else {
        std::int32_t length = 0;
        if (!readI32(id) || !readI32(length)) {
            return false;
        }
        if (length < 0 || length > kMaxArrayElements) {
            return fail("array length " + std::to_string(length) + " out of range");
        }
        count = length;
        // For the object and string forms elementType keeps its default BT_Object, which makes
        // readElements expect a full record for each element.
        if (type == ArraySinglePrimitive) {
            elementType.binaryType = BT_Primitive;
            if (!readU8(elementType.primitiveType)) {
                return false;
            }
            if (elementType.primitiveType == 0 || elementType.primitiveType == 4 ||
                elementType.primitiveType >= PT_Null) {
                return fail("invalid primitive array type " +
                            std::to_string(elementType.primitiveType));
            }
        }
    }

    // Takes the id before the elements are read, so an element that tries to define the same id is
    // refused.
    if (!registerObject(id, Object{})) {
        return false;
    }
    Object array;
    array.kind = Object::Kind::Array;
    if (!readElements(array, count, elementType, depth)) {
        return false;
    }
    _objects[id] = std::move(array);
    out = Value{};
    out.kind = Value::Kind::Ref;
    out.ref = id;
    return true;
}

// Reads the next value, whatever record it comes in, and dispatches on the type byte. Callers pass
// their own depth plus one, and parseStream starts at 0. nullRun is non-null only for array
// elements and receives the length of a run of nulls.
bool Parser::readRecord(Value& out, int depth, std::int64_t* nullRun) {
    if (depth > kMaxDepth) {
        return fail("objects nested deeper than " + std::to_string(kMaxDepth));
    }
    for (;;) {
        const std::size_t start = _pos;
        std::uint8_t type = 0;
        if (!readU8(type)) {
            return false;
        }
        // A top-level library record is overwritten on the next pass by the object that follows
        // it. Nested records have a greater depth and leave this alone.
        if (depth == 0) {
            _lastRecordType = type;  // the kind of the top-level record just read
        }
        switch (type) {
            case BinaryLibrary: {
                // Names the assembly of a following class record; the object comes next.
                std::int32_t library = 0;
                std::string name;
                if (!readI32(library) || !readString(name)) {
                    return false;
                }
                if (!_libraries.insert(library).second) {
                    return fail("library id " + std::to_string(library) + " is defined twice");
                }
                // Goes on to the next record, because a library produces no value. A library right
                // before MessageEnd therefore ends in an error.
                continue;
            }
            case ClassWithId:
            case SystemClassWithMembers:
            case ClassWithMembers:
            case SystemClassWithMembersAndTypes:
            case ClassWithMembersAndTypes:
                return readClassRecord(type, out, depth);
            case BinaryArray:
            case ArraySinglePrimitive:
            case ArraySingleObject:
            case ArraySingleString:
                return readArrayRecord(type, out, depth);
            // The text is read only to get past it; the id is registered so that later references
            // to the string can be resolved.
            case BinaryObjectString: {
                std::int32_t id = 0;
                std::string text;
                if (!readI32(id) || !readString(text)) {
                    return false;
                }
                Object string;
                string.kind = Object::Kind::String;
                if (!registerObject(id, std::move(string))) {
                    return false;
                }
                out = Value{};
                out.kind = Value::Kind::Ref;
                out.ref = id;
                return true;
            }
            // A primitive that carries its own type code, as found where the declaration doesn't
            // fix the type.
            case MemberPrimitiveTyped: {
                std::uint8_t primitiveType = 0;
                if (!readU8(primitiveType)) {
                    return false;
                }
                if (primitiveType == PT_Null || primitiveType == PT_String) {
                    return fail("invalid primitive type " + std::to_string(primitiveType));
                }
                return readPrimitive(primitiveType, out);
            }
            // Only the id is recorded. The target may be defined later, as with the comparer and
            // the pair array in the output of write.
            case MemberReference: {
                std::int32_t id = 0;
                if (!readI32(id)) {
                    return false;
                }
                out = Value{};
                out.kind = Value::Kind::Ref;
                out.ref = id;
                return true;
            }
            case ObjectNull:
                out = Value{};
                return true;
            case ObjectNullMultiple256:
            case ObjectNullMultiple: {
                if (nullRun == nullptr) {
                    return fail("null run outside an array at offset " + std::to_string(start));
                }
                std::int64_t count = 0;
                if (type == ObjectNullMultiple256) {
                    std::uint8_t n = 0;
                    if (!readU8(n)) {
                        return false;
                    }
                    count = n;
                } else {
                    std::int32_t n = 0;
                    if (!readI32(n)) {
                        return false;
                    }
                    count = n;
                }
                // Zero has to be refused because readElements reads a count of 0 as "no run", and
                // a negative 32-bit count would shrink the array.
                if (count < 1) {
                    return fail("invalid null run of " + std::to_string(count));
                }
                *nullRun = count;
                out = Value{};
                return true;
            }
            case MessageEnd:
                return fail("unexpected MessageEnd at offset " + std::to_string(start));
            default:
                return fail("unsupported record type " + std::to_string(type) + " at offset " +
                            std::to_string(start));
        }
    }
}

// Gives nullptr both for a value that isn't a reference and for an unknown id. The pointer leads
// into _objects, which no longer changes once parsing is done.
const Object* Parser::find(const Value& v) const {
    if (v.kind != Value::Kind::Ref) {
        return nullptr;
    }
    auto it = _objects.find(v.ref);
    return it == _objects.end() ? nullptr : &it->second;
}

// Looks a member up by name, so the order of members in the stream doesn't matter. Only for Class
// objects: the metaId of arrays and strings isn't set, and at() throws for an id it doesn't know.
const Value* Parser::member(const Object& object, std::string_view name) const {
    const ClassMeta& meta = _metas.at(object.metaId);
    for (std::size_t i = 0; i < meta.memberNames.size(); ++i) {
        if (meta.memberNames[i] == name) {
            return &object.values[i];
        }
    }
    return nullptr;
}

bool Parser::int32Member(const Object& object, std::string_view name, std::int32_t& v) {
    const Value* m = member(object, name);
    if (m == nullptr) {
        return fail("not a Dictionary<int,int>: member " + std::string(name) + " is missing");
    }
    if (m->kind != Value::Kind::Primitive || m->primitiveType != PT_Int32) {
        return fail("not a Dictionary<int,int>: member " + std::string(name) + " is not an Int32");
    }
    // The cast loses nothing, as readPrimitive extended the sign from 32 bits.
    v = static_cast<std::int32_t>(m->primitive);
    return true;
}

// Interprets the finished graph as a dictionary. It must run after the whole stream has been read,
// because until then references may still be open and objects may still be placeholders.
bool Parser::extract(std::int32_t rootId, NrbfReadResult& out) {
    // Every reference must name an object of the stream, as .NET's fixups require.
    for (const auto& [id, object] : _objects) {
        for (const Value& v : object.values) {
            if (v.kind == Value::Kind::Ref && _objects.count(v.ref) == 0) {
                return fail("unresolved reference to object " + std::to_string(v.ref));
            }
        }
    }
    auto rootIt = _objects.find(rootId);
    if (rootIt == _objects.end()) {
        return fail("root object " + std::to_string(rootId) + " is not in the stream");
    }
    const Object& root = rootIt->second;
    if (root.kind != Object::Kind::Class ||
        !isInt32Generic(_metas.at(root.metaId).name, kDictionaryPrefix, 2)) {
        return fail("not a Dictionary<int,int>: the root object is of another type");
    }
    if (!int32Member(root, "Version", out.version) ||
        !int32Member(root, "HashSize", out.hashSize)) {
        return false;
    }
    // The comparer has to be present but may be anything, even null, as its content has no bearing
    // on the pairs.
    if (member(root, "Comparer") == nullptr) {
        return fail("not a Dictionary<int,int>: member Comparer is missing");
    }
    if (out.hashSize < 0) {
        return fail("negative HashSize " + std::to_string(out.hashSize));
    }

    // A missing member and a null one both leave pairs as nullptr, which is valid only when
    // HashSize is 0. A value of any other kind that isn't an array is refused here.
    const Value* pairsValue = member(root, "KeyValuePairs");
    const Object* pairs = pairsValue ? find(*pairsValue) : nullptr;
    if (pairsValue != nullptr && pairsValue->kind != Value::Kind::Null &&
        (pairs == nullptr || pairs->kind != Object::Kind::Array)) {
        return fail("not a Dictionary<int,int>: KeyValuePairs is not an array");
    }
    // No buckets means no pairs, so an empty array is tolerated but a filled one contradicts the
    // size.
    if (out.hashSize == 0) {
        if (pairs != nullptr && !pairs->values.empty()) {
            return fail("HashSize 0 with " + std::to_string(pairs->values.size()) +
                        " pairs present");
        }
        return true;
    }
    if (pairs == nullptr) {
        return fail("HashSize " + std::to_string(out.hashSize) + " but KeyValuePairs is missing");
    }

    std::unordered_set<std::int32_t> seen;
    out.pairs.reserve(pairs->values.size());
    for (std::size_t i = 0; i < pairs->values.size(); ++i) {
        const Object* pair = find(pairs->values[i]);
        // A null element makes find return nullptr and fails here. The kind is tested before the
        // metadata lookup, which works only for class objects.
        if (pair == nullptr || pair->kind != Object::Kind::Class ||
            !isInt32Generic(_metas.at(pair->metaId).name, kPairPrefix, 2)) {
            return fail("not a Dictionary<int,int>: element " + std::to_string(i) +
                        " is not a KeyValuePair<int,int>");
        }
        std::int32_t key = 0;
        std::int32_t value = 0;
        if (!int32Member(*pair, "key", key) || !int32Member(*pair, "value", value)) {
            return false;
        }
        // Without this check a repeated key would silently overwrite the earlier value when
        // fromRead passes the pairs to set.
        if (!seen.insert(key).second) {
            return fail("duplicate key " + std::to_string(key));
        }
        out.pairs.emplace_back(key, value);
    }
    return true;
}

// Reads the 17-byte header, then top-level records up to MessageEnd, and finally extracts the
// dictionary. The header names the root by id, so the root needn't be the first object in the
// stream.
bool Parser::parseStream(NrbfReadResult& out) {
    if (_bytes.empty()) {
        return fail("empty stream");
    }
    std::uint8_t type = 0;
    std::int32_t rootId = 0;
    std::int32_t headerId = 0;
    std::int32_t major = 0;
    std::int32_t minor = 0;
    if (!readU8(type)) {
        return false;
    }
    if (type != SerializedStreamHeader) {
        return fail("the stream does not start with a SerializationHeaderRecord");
    }
    if (!readI32(rootId) || !readI32(headerId) || !readI32(major) || !readI32(minor)) {
        return false;
    }
    if (major != 1 || minor != 0) {
        return fail("unsupported format version " + std::to_string(major) + "." +
                    std::to_string(minor));
    }
    for (;;) {
        if (remaining() == 0) {
            return fail("missing MessageEnd");
        }
        // Looks at the byte without consuming it, because readRecord treats MessageEnd as an error
        // wherever it meets one.
        if (_bytes[_pos] == MessageEnd) {
            ++_pos;  // bytes after the end are ignored, as .NET does
            break;
        }
        const std::size_t start = _pos;
        Value top;
        if (!readRecord(top, 0, nullptr)) {
            return false;
        }
        // Only definitions of objects may stand at the top level. Nulls and bare primitives don't
        // give a Ref; a MemberReference does, so it has to be recognised by its record type.
        if (top.kind != Value::Kind::Ref || _lastRecordType == MemberReference) {
            return fail("unexpected record type " + std::to_string(_lastRecordType) +
                        " at the top level, offset " + std::to_string(start));
        }
    }
    return extract(rootId, out);
}

// ---------------------------------------------------------------------------------------------
// Writer helpers.

void putU8(std::vector<std::uint8_t>& out, std::uint8_t v) {
    out.push_back(v);
}

// The counterpart of readI32. Shifting an unsigned copy gives the two's complement bytes, lowest
// first: -4 becomes FC FF FF FF.
void putI32(std::vector<std::uint8_t>& out, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    }
}

// Writes the length in the seven-bit groups that readString expects, so 300 becomes AC 02. The
// loop tests at its end so that an empty string still gets its single length byte of 0.
void putString(std::vector<std::uint8_t>& out, std::string_view s) {
    auto length = static_cast<std::uint32_t>(s.size());
    do {
        std::uint8_t b = length & 0x7F;
        length >>= 7;
        if (length != 0) {
            b |= 0x80;
        }
        out.push_back(b);
    } while (length != 0);
    out.insert(out.end(), s.begin(), s.end());
}

// Must stay in ascending order, because netPrimeAtLeast returns the first entry that is large
// enough.
constexpr std::array<std::int32_t, 72> kNetPrimes = {
    3,       7,       11,      17,      23,      29,      37,      47,      59,
    71,      89,      107,     131,     163,     197,     239,     293,     353,
    431,     521,     631,     761,     919,     1103,    1327,    1597,    1931,
    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,
    62851,   75431,   90523,   108631,  130363,  156437,  187751,  225307,  270371,
    324449,  389357,  467237,  560689,  672827,  807403,  968897,  1162687, 1395263,
    1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
// Upper limit for growth. It is used directly as a bucket count once doubling would go past it.
constexpr std::int32_t kMaxPrimeArrayLength = 0x7FEFFFFD;

// Tries only odd divisors, so an even candidate would wrongly pass. The caller therefore has to
// hand in odd numbers.
bool isOddPrime(std::int32_t candidate) {
    const auto limit = static_cast<std::int32_t>(std::sqrt(static_cast<double>(candidate)));
    for (std::int32_t divisor = 3; divisor <= limit; divisor += 2) {
        if (candidate % divisor == 0) {
            return false;
        }
    }
    return true;
}

// The bucket count after the dictionary outgrows `oldSize` buckets.
std::int32_t expandPrime(std::int32_t oldSize) {
    // Doubles in 64 bits, as twice a large 32-bit size would overflow. From 3 buckets this gives 6
    // and then the prime 7; from 7 it gives 14 and then 17.
    const std::int64_t newSize = 2 * static_cast<std::int64_t>(oldSize);
    if (newSize > kMaxPrimeArrayLength && kMaxPrimeArrayLength > oldSize) {
        return kMaxPrimeArrayLength;
    }
    return NrbfDictionary::netPrimeAtLeast(
        static_cast<std::int32_t>(std::min<std::int64_t>(newSize, kMaxPrimeArrayLength)));
}

}  // namespace

// Smallest table prime not below min; anything up to 3, including 0 and negative numbers, gives 3.
// Above the last table entry it searches upwards through the odd numbers.
std::int32_t NrbfDictionary::netPrimeAtLeast(std::int32_t min) {
    for (std::int32_t prime : kNetPrimes) {
        if (prime >= min) {
            return prime;
        }
    }
    // min | 1 makes an even start odd and leaves an odd one alone. The counter has 64 bits so that
    // stepping by 2 near the top of the 32-bit range can't overflow.
    for (std::int64_t i = min | 1; i < std::numeric_limits<std::int32_t>::max(); i += 2) {
        const auto candidate = static_cast<std::int32_t>(i);
        // Besides being prime, the size minus one must not be a multiple of 101, the same
        // condition that .NET's own prime search applies.
        if (isOddPrime(candidate) && (candidate - 1) % 101 != 0) {
            return candidate;
        }
    }
    return min;
}

// Inserts through set, so the bucket count and version come out as if the pairs had been added one
// by one. A repeated key keeps its first position and takes its last value.
NrbfDictionary NrbfDictionary::fromPairs(const std::vector<NrbfPair>& pairs) {
    NrbfDictionary d;
    for (const auto& [key, value] : pairs) {
        d.set(key, value);
    }
    return d;
}

NrbfDictionary NrbfDictionary::fromRead(const NrbfReadResult& read) {
    NrbfDictionary d;
    if (read.hashSize > 0) {
        // Sets the size before inserting, so that the pairs don't trigger the growth steps of a
        // new dictionary. A stored size that isn't one of the primes is rounded up: 10 becomes 11.
        d._hashSize = netPrimeAtLeast(read.hashSize);
        for (const auto& [key, value] : read.pairs) {
            d.set(key, value);
        }
    }
    // Has to come after the loop, because each set call raised the version; the stored number
    // replaces that count.
    d._version = read.version;
    return d;
}

// Keeps _entries, _index and _hashSize in step. _index maps a key to its position in _entries, so
// entries must not be reordered or removed without updating it. The version goes up on every call,
// even when an existing key only gets a new value.
void NrbfDictionary::set(std::int32_t key, std::int32_t value) {
    ++_version;
    if (auto it = _index.find(key); it != _index.end()) {
        _entries[it->second].second = value;
        return;
    }
    if (_hashSize == 0) {
        _hashSize = netPrimeAtLeast(0);
    }
    // Grows only when a new key meets a full table, so overwriting never changes the bucket count.
    // Three keys fit the initial 3 buckets; the fourth raises them to 7 and the eighth to 17.
    if (static_cast<std::int64_t>(_entries.size()) == _hashSize) {
        _hashSize = expandPrime(static_cast<std::int32_t>(_entries.size()));
    }
    // The size before the append is the position the new entry will get, so this line has to come
    // before the next one.
    _index.emplace(key, _entries.size());
    _entries.emplace_back(key, value);
}

std::optional<std::int32_t> NrbfDictionary::get(std::int32_t key) const {
    auto it = _index.find(key);
    if (it == _index.end()) {
        return std::nullopt;
    }
    return _entries[it->second].second;
}

NrbfReadResult NrbfDictionary::read(std::span<const std::uint8_t> bytes) {
    NrbfReadResult result;
    Parser parser(bytes);
    if (!parser.parse(result)) {
        // Returns a new result that holds just the error, so a caller never sees a version or
        // pairs from a stream that was refused halfway.
        NrbfReadResult failed;
        failed.error = std::move(result.error);
        return failed;
    }
    return result;
}

std::vector<std::uint8_t> NrbfDictionary::write() const {
    // Object ids as BinaryFormatter assigns them: the dictionary 1, the comparer 2, the pair
    // array 3, and the pairs (value types) counting down from -4. The first pair carries the
    // pair class's metadata; the others refer back to it.
    const std::string dictionaryName = genericName(kDictionaryPrefix, 2);
    const std::string comparerName = genericName(kComparerPrefix, 1);
    const std::string pairName = genericName(kPairPrefix, 2);
    // .NET writes the pair array whenever the buckets exist, even with no pairs left in it.
    const bool hasPairs = _hashSize != 0;

    std::vector<std::uint8_t> out;
    // Every pair after the first takes 17 bytes: one for the record type and four each for id,
    // metadata id, key and value. The estimate only saves reallocations and doesn't limit the
    // output.
    out.reserve(1400 + 17 * _entries.size());
    putU8(out, SerializedStreamHeader);
    // The header: root id 1, which has to match the id of the dictionary record below, then header
    // id -1 and format version 1.0.
    putI32(out, 1);
    putI32(out, -1);
    putI32(out, 1);
    putI32(out, 0);

    putU8(out, SystemClassWithMembersAndTypes);
    putI32(out, 1);
    putString(out, dictionaryName);
    // The number of names, type bytes, extra type entries and values must all agree with this
    // count, so each hasPairs block below adds its part of the fourth member.
    putI32(out, hasPairs ? 4 : 3);
    putString(out, "Version");
    putString(out, "Comparer");
    putString(out, "HashSize");
    if (hasPairs) {
        putString(out, "KeyValuePairs");
    }
    putU8(out, BT_Primitive);
    putU8(out, BT_SystemClass);
    putU8(out, BT_Primitive);
    if (hasPairs) {
        putU8(out, BT_SystemClass);
    }
    // The extra type information follows all the type bytes, in member order: a code for each
    // Int32, a class name for the comparer and one for the pair array.
    putU8(out, PT_Int32);
    putString(out, comparerName);
    putU8(out, PT_Int32);
    if (hasPairs) {
        putString(out, pairName + "[]");
    }
    // Now the values in the same order. The two integers are declared primitive and stand bare,
    // while the comparer and the pair array are references to objects 2 and 3, which follow as
    // top-level records.
    putI32(out, _version);
    putU8(out, MemberReference);
    putI32(out, 2);
    putI32(out, _hashSize);
    if (hasPairs) {
        putU8(out, MemberReference);
        putI32(out, 3);
    }

    putU8(out, SystemClassWithMembersAndTypes);
    putI32(out, 2);
    putString(out, comparerName);
    // The comparer has no members, so neither types nor values follow this count.
    putI32(out, 0);

    if (hasPairs) {
        putU8(out, BinaryArray);
        putI32(out, 3);
        putU8(out, 0);  // single-dimensional
        // Rank 1, then the single length. That length must equal the number of pair records
        // written below, as the reader takes exactly that many elements.
        putI32(out, 1);
        putI32(out, static_cast<std::int32_t>(_entries.size()));
        putU8(out, BT_SystemClass);
        putString(out, pairName);

        constexpr std::int32_t firstPairId = -4;
        std::int32_t id = firstPairId;
        for (const auto& [key, value] : _entries) {
            // The pairs are the array's elements, so they follow its header directly. For three
            // entries the ids are -4, -5 and -6, and the last two name -4 as the source of their
            // layout.
            if (id == firstPairId) {
                putU8(out, SystemClassWithMembersAndTypes);
                putI32(out, id);
                putString(out, pairName);
                putI32(out, 2);
                putString(out, "key");
                putString(out, "value");
                putU8(out, BT_Primitive);
                putU8(out, BT_Primitive);
                putU8(out, PT_Int32);
                putU8(out, PT_Int32);
            } else {
                putU8(out, ClassWithId);
                putI32(out, id);
                putI32(out, firstPairId);
            }
            // Key and value are declared as Int32 primitives, so they stand bare, in the order of
            // the member names above.
            putI32(out, key);
            putI32(out, value);
            --id;
        }
    }
    putU8(out, MessageEnd);
    return out;
}

}  // namespace mr
