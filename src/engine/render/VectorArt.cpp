/*
 * Parses a subset of SVG into sprites made of flattened, pixel-space outlines, and estimates the
 * cost of rasterising them. parseSvg() first has XmlReader build an element tree, which SvgBuilder
 * then walks: each top-level group becomes a sprite, styles and transforms pass down by value, and
 * Outline turns each shape into contours. The limits are checked while reading and walking, so an
 * oversized file stops early. Errors travel as a false return with the first message kept, and the
 * caller gets either a whole document or an error text.
 */
#include "engine/render/VectorArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <utility>

#include "engine/core/Hex.h"

namespace mr::engine {

namespace {

constexpr float kPi = 3.14159265358979f;
// Bounds both the numbers read from the file and the points after their transform. Near this size
// a float still resolves steps of 1/16, so the geometry keeps sub-pixel detail.
constexpr float kMaxCoordinate = 1.0e6f;

// ---------------------------------------------------------------------------------------
// A small XML reader: elements, attributes, comments, processing instructions, doctype,
// CDATA and text (ignored). Builds a tree so the SVG walk can report lines.

struct XmlElement {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<XmlElement> children;
    // Line of the element's opening '<', counted from 1; SvgBuilder quotes it in its errors, long
    // after the text has been scanned.
    int line = 1;

    // Null when the attribute is absent. Names are unique within an element because the reader
    // rejects repeats, so the first match is the only one. The pointer lives as long as the
    // element's attribute list is unchanged.
    const std::string* attribute(std::string_view key) const {
        for (const auto& [k, v] : attributes) {
            if (k == key) {
                return &v;
            }
        }
        return nullptr;
    }
};

class XmlReader {
  public:
    // Both the text and the limits are held by reference, so they must outlive the reader. The
    // tree it fills owns copies of its strings.
    XmlReader(std::string_view text, const VectorParseLimits& limits) : s_(text), limits_(limits) {}

    // Reads the document's root element; false with error()/line() on failure.
    bool read(XmlElement& root) {
        // The order follows the document: prolog, one root element, then nothing but comments,
        // processing instructions and white space. A second root is therefore reported as content
        // after the first.
        if (!skipProlog()) {
            return false;
        }
        if (!at('<')) {
            return fail("no root element");
        }
        if (!element(root, 1)) {
            return false;
        }
        if (!skipMisc()) {
            return false;
        }
        if (pos_ < s_.size()) {
            return fail("content after the root element");
        }
        return true;
    }

    const std::string& error() const { return error_; }
    // The line the scan has reached, which after a failure is where reading stopped; for an
    // unclosed comment that is the line where the comment begins.
    int line() const { return line_; }

  private:
    bool at(char c) const { return pos_ < s_.size() && s_[pos_] == c; }
    // Needs pos_ to be at most the text's size, or substr would throw; advance() keeps it so. Near
    // the end the piece is shorter than t and simply compares unequal.
    bool startsWith(std::string_view t) const { return s_.substr(pos_, t.size()) == t; }
    // Newlines are counted here, so any skip that may cross one has to go through this method or
    // the reported lines drift. It stops at the end of the text, whatever n is.
    void advance(std::size_t n = 1) {
        for (std::size_t i = 0; i < n && pos_ < s_.size(); ++i) {
            if (s_[pos_] == '\n') {
                ++line_;
            }
            ++pos_;
        }
    }
    void skipSpace() {
        while (pos_ < s_.size() &&
               (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) {
            advance();
        }
    }
    // Returns false so callers can write "return fail(...)". The first message wins, which lets an
    // outer call fail again without hiding the cause found deeper down.
    bool fail(std::string what) {
        if (error_.empty()) {
            error_ = std::move(what);
        }
        return false;
    }
    // Moves just behind the next occurrence of `end`. If there is none, the position stays put and
    // the call fails.
    bool skipPast(std::string_view end, const char* what) {
        const std::size_t found = s_.find(end, pos_);
        if (found == std::string_view::npos) {
            return fail(std::string("unterminated ") + what);
        }
        advance(found + end.size() - pos_);
        return true;
    }
    // Comments, processing instructions and white space.
    bool skipMisc() {
        for (;;) {
            skipSpace();
            if (startsWith("<!--")) {
                if (!skipPast("-->", "comment")) {
                    return false;
                }
            } else if (startsWith("<?")) {
                if (!skipPast("?>", "processing instruction")) {
                    return false;
                }
            } else {
                return true;
            }
        }
    }
    bool skipProlog() {
        if (startsWith("\xEF\xBB\xBF")) {
            advance(3);
        }
        // Goes round again after a doctype, since comments and white space may follow it before
        // the root element.
        for (;;) {
            if (!skipMisc()) {
                return false;
            }
            if (!startsWith("<!DOCTYPE")) {
                return true;
            }
            // A doctype may hold an internal subset in brackets.
            int depth = 0;
            // A '>' inside the brackets belongs to a declaration, as in <!DOCTYPE svg [<!ENTITY a
            // "b">]>, where the first '>' is met at depth 1 and the second ends the doctype.
            // Declared entities are skipped, so decode() does not know them.
            while (pos_ < s_.size()) {
                const char c = s_[pos_];
                advance();
                if (c == '[') {
                    ++depth;
                } else if (c == ']') {
                    --depth;
                } else if (c == '>' && depth <= 0) {
                    break;
                }
            }
            if (pos_ >= s_.size()) {
                return fail("unterminated doctype");
            }
        }
    }
    static bool nameStart(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
    }
    static bool nameChar(char c) {
        return nameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
    }
    // Leaves the position on the first character after the name, and fails without moving when no
    // name starts here.
    bool name(std::string& out) {
        if (pos_ >= s_.size() || !nameStart(s_[pos_])) {
            return fail("expected a name");
        }
        const std::size_t begin = pos_;
        while (pos_ < s_.size() && nameChar(s_[pos_])) {
            // Stepping pos_ directly is enough here: a name character is never a newline, so the
            // line count stays right.
            ++pos_;
        }
        out.assign(s_.substr(begin, pos_ - begin));
        return true;
    }
    // Replaces the entities in an attribute value. The closing quote has already been found in the
    // raw text, so a decoded &quot; cannot end the value early.
    bool decode(std::string_view raw, std::string& out) {
        out.clear();
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '&') {
                out.push_back(raw[i]);
                continue;
            }
            const std::size_t end = raw.find(';', i);
            // Allows up to nine characters between '&' and ';', enough for the highest code point
            // as #x10FFFF, which takes eight. A stray '&' thus fails instead of pairing with a
            // distant ';'.
            if (end == std::string_view::npos || end - i > 10) {
                return fail("bad entity in an attribute");
            }
            const std::string_view ent = raw.substr(i + 1, end - i - 1);
            if (ent == "amp") {
                out.push_back('&');
            } else if (ent == "lt") {
                out.push_back('<');
            } else if (ent == "gt") {
                out.push_back('>');
            } else if (ent == "quot") {
                out.push_back('"');
            } else if (ent == "apos") {
                out.push_back('\'');
            } else if (ent.size() >= 2 && ent[0] == '#') {
                // Character references only matter in text; keep ASCII ones.
                const bool hex = ent[1] == 'x' || ent[1] == 'X';
                // Both "&#65;" and "&#x41;" come out as 'A'. The copy gives strtol the terminating
                // null that a view does not have.
                const std::string digits(ent.substr(hex ? 2 : 1));
                char* endp = nullptr;
                const long v = std::strtol(digits.c_str(), &endp, hex ? 16 : 10);
                if (digits.empty() || *endp != '\0' || v <= 0 || v > 0x10FFFF) {
                    return fail("bad character reference in an attribute");
                }
                // A code point of 128 or above becomes one '?', so the output holds no partly
                // encoded character.
                out.push_back(v < 128 ? static_cast<char>(v) : '?');
            } else {
                return fail("unknown entity &" + std::string(ent) + ";");
            }
            i = end;
        }
        return true;
    }
    // Reads one element from its '<' through its end tag, calling itself for each child. The root
    // has depth 1. Both limits are checked before anything is read, which bounds the recursion as
    // well as the size of the tree.
    bool element(XmlElement& e, int depth) {
        if (depth > limits_.maxDepth) {
            return fail("elements nested too deeply");
        }
        if (++elements_ > limits_.maxElements) {
            return fail("too many elements");
        }
        e.line = line_;
        advance();  // '<'
        if (!name(e.name)) {
            return false;
        }
        for (;;) {
            // Remembered to demand white space before each attribute: in <g id="a"x="1"> the
            // position has not moved after the first value, so the element is rejected.
            const std::size_t before = pos_;
            skipSpace();
            if (startsWith("/>")) {
                advance(2);
                return true;
            }
            if (at('>')) {
                advance();
                break;
            }
            if (pos_ == before) {
                return fail("expected an attribute, '>' or '/>' in <" + e.name + ">");
            }
            std::string key;
            if (!name(key)) {
                return fail("bad attribute name in <" + e.name + ">");
            }
            skipSpace();
            if (!at('=')) {
                return fail("attribute " + key + " of <" + e.name + "> has no value");
            }
            advance();
            skipSpace();
            if (!at('"') && !at('\'')) {
                return fail("attribute " + key + " of <" + e.name + "> is not quoted");
            }
            const char quote = s_[pos_];
            advance();
            // The value ends at the same kind of quote that opened it, so the other kind may
            // appear inside.
            const std::size_t end = s_.find(quote, pos_);
            if (end == std::string_view::npos) {
                return fail("unterminated value of attribute " + key);
            }
            const std::string_view raw = s_.substr(pos_, end - pos_);
            // XML forbids a bare '<' in a value. Checking the raw text, before entities are
            // replaced, still lets &lt; through.
            if (raw.find('<') != std::string_view::npos) {
                return fail("'<' inside the value of attribute " + key);
            }
            std::string value;
            if (!decode(raw, value)) {
                return false;
            }
            // The value may contain newlines, so this goes through advance() to keep the line
            // count.
            advance(end + 1 - pos_);
            for (const auto& [k, v] : e.attributes) {
                if (k == key) {
                    return fail("attribute " + key + " repeated in <" + e.name + ">");
                }
            }
            e.attributes.emplace_back(std::move(key), std::move(value));
        }
        // Content up to the matching end tag.
        for (;;) {
            // Jumping to the next '<' drops the text between the tags, and advance() still counts
            // its newlines.
            const std::size_t lt = s_.find('<', pos_);
            if (lt == std::string_view::npos) {
                return fail("<" + e.name + "> is never closed");
            }
            advance(lt - pos_);
            if (startsWith("</")) {
                advance(2);
                std::string closing;
                if (!name(closing)) {
                    return false;
                }
                // Tags must nest exactly: </g> met while reading a <path> is an error, not an
                // implied close.
                if (closing != e.name) {
                    return fail("</" + closing + "> closes <" + e.name + ">");
                }
                skipSpace();
                if (!at('>')) {
                    return fail("expected '>' after </" + closing);
                }
                advance();
                return true;
            }
            if (startsWith("<!--")) {
                if (!skipPast("-->", "comment")) {
                    return false;
                }
            } else if (startsWith("<![CDATA[")) {
                if (!skipPast("]]>", "CDATA section")) {
                    return false;
                }
            } else if (startsWith("<?")) {
                if (!skipPast("?>", "processing instruction")) {
                    return false;
                }
            } else if (startsWith("<!")) {
                // Comments and CDATA also begin with "<!", so they must be tested before this
                // branch.
                return fail("unexpected declaration inside <" + e.name + ">");
            } else {
                // The child is built in place. The reference stays valid during the recursion
                // because that call only grows the child's own list, not this one.
                e.children.emplace_back();
                if (!element(e.children.back(), depth + 1)) {
                    return false;
                }
            }
        }
    }

    std::string_view s_;
    const VectorParseLimits& limits_;
    std::size_t pos_ = 0;
    int line_ = 1;
    // Counts the elements of the whole document, not those of one parent.
    std::size_t elements_ = 0;
    std::string error_;
};

// ---------------------------------------------------------------------------------------
// Numbers, lengths, colours, transforms.

struct Affine {
    // Maps x to a*x + c*y + e and y to b*x + d*y + f, the order in which SVG's matrix() lists its
    // six values. The defaults are the identity.
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    // this * o: o is applied first.
    Affine then(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,     a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.e + c * o.f + e, b * o.e + d * o.f + f};
    }
    // The square root of the area factor, one number standing for the whole transform: scale(2, 8)
    // gives 4. A rotation leaves it at 1 and a mirroring does not make it negative.
    float scale() const { return std::sqrt(std::fabs(a * d - b * c)); }
};

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Reads one number at `i` (SVG grammar: sign, digits, fraction, exponent; "1.5.5" is two
// numbers). Skips leading white space and one comma.
class NumberScanner {
  public:
    explicit NumberScanner(std::string_view s) : s_(s) {}
    // Takes one comma at most, so "1,,2" yields 1 and then fails on the second comma.
    void skipSeparators() {
        while (i_ < s_.size() && isSpace(s_[i_])) {
            ++i_;
        }
        if (i_ < s_.size() && s_[i_] == ',') {
            ++i_;
            while (i_ < s_.size() && isSpace(s_[i_])) {
                ++i_;
            }
        }
    }
    // Skips white space but no comma, so a length written as "5," is not at its end after the 5
    // and gets rejected.
    bool atEnd() {
        while (i_ < s_.size() && isSpace(s_[i_])) {
            ++i_;
        }
        return i_ >= s_.size();
    }
    // Looks at the first character only: a lone "-" answers true here and then fails in number(),
    // which callers report as a bad number.
    bool atNumber() {
        skipSeparators();
        if (i_ >= s_.size()) {
            return false;
        }
        const char c = s_[i_];
        return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
    }
    // Scans the longest number from the cursor and converts that piece. On failure `out` is
    // untouched and the cursor returns to where the number began, though separators before it stay
    // skipped.
    bool number(float& out) {
        skipSeparators();
        const std::size_t begin = i_;
        if (i_ < s_.size() && (s_[i_] == '-' || s_[i_] == '+')) {
            ++i_;
        }
        bool digits = false;
        while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') {
            ++i_;
            digits = true;
        }
        if (i_ < s_.size() && s_[i_] == '.') {
            ++i_;
            while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') {
                ++i_;
                digits = true;
            }
        }
        // Needs a digit on either side of the point: ".5" and "5." pass, while "." and "-" fail.
        if (!digits) {
            i_ = begin;
            return false;
        }
        // The exponent is taken only if a digit follows, so "2em" reads as 2 and leaves "em" for
        // the caller to reject.
        if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
            std::size_t j = i_ + 1;
            if (j < s_.size() && (s_[j] == '-' || s_[j] == '+')) {
                ++j;
            }
            if (j < s_.size() && s_[j] >= '0' && s_[j] <= '9') {
                while (j < s_.size() && s_[j] >= '0' && s_[j] <= '9') {
                    ++j;
                }
                i_ = j;
            }
        }
        // strtod needs a terminated string, and the view may run on into further text.
        const std::string text(s_.substr(begin, i_ - begin));
        const double v = std::strtod(text.c_str(), nullptr);
        // Also catches overflow: "1e999" converts to infinity and is refused.
        if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate) {
            i_ = begin;
            return false;
        }
        out = static_cast<float>(v);
        return true;
    }
    // Shows the next character that is not white space without consuming it; a comma is shown as
    // it is. False means the text is used up.
    bool peek(char& c) {
        while (i_ < s_.size() && isSpace(s_[i_])) {
            ++i_;
        }
        if (i_ >= s_.size()) {
            return false;
        }
        c = s_[i_];
        return true;
    }
    void skip(std::size_t n = 1) { i_ = std::min(s_.size(), i_ + n); }
    std::string_view rest() const { return s_.substr(i_); }

  private:
    std::string_view s_;
    std::size_t i_ = 0;
};

// A single number, optionally followed by "px".
bool parseLength(std::string_view text, float& out) {
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    // "12px" and "12 px" both give 12. Other units such as "%" stay in the text and make the
    // atEnd() test below fail.
    if (text.size() >= 2 && text.substr(text.size() - 2) == "px") {
        text.remove_suffix(2);
    }
    NumberScanner n(text);
    return n.number(out) && n.atEnd();
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isSpace(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Parses a paint into `out`; the error text when it is not one we know.
std::string parsePaint(std::string_view text, VectorPaint& out) {
    // `out` is written only on success. Its alpha is not set here: shape() fills that in from the
    // opacities.
    text = trim(text);
    struct Named {
        std::string_view name;
        unsigned rgb;
    };
    static constexpr std::array<Named, 16> kNames = {{{"black", 0x000000},
                                                      {"white", 0xFFFFFF},
                                                      {"red", 0xFF0000},
                                                      {"green", 0x008000},
                                                      {"lime", 0x00FF00},
                                                      {"blue", 0x0000FF},
                                                      {"yellow", 0xFFFF00},
                                                      {"orange", 0xFFA500},
                                                      {"brown", 0xA52A2A},
                                                      {"gray", 0x808080},
                                                      {"grey", 0x808080},
                                                      {"pink", 0xFFC0CB},
                                                      {"purple", 0x800080},
                                                      {"gold", 0xFFD700},
                                                      {"olive", 0x808000},
                                                      {"navy", 0x000080}}};
    // Turns the paint off and leaves its colour fields alone, since a disabled paint is not drawn.
    if (text == "none" || text == "transparent") {
        out.enabled = false;
        return {};
    }
    unsigned rgb = 0;
    bool found = false;
    if (!text.empty() && text[0] == '#') {
        const std::string_view hex = text.substr(1);
        if (hex.size() != 3 && hex.size() != 6) {
            return "colour \"" + std::string(text) + "\" must be #rgb or #rrggbb";
        }
        for (char c : hex) {
            if (hexDigit(c) < 0) {
                return "colour \"" + std::string(text) + "\" has a non-hex digit";
            }
        }
        // In the short form each digit is doubled, which is a multiplication by 17: "#f80" becomes
        // 255, 136, 0, the same as "#ff8800".
        if (hex.size() == 3) {
            for (char c : hex) {
                rgb = rgb * 256 + static_cast<unsigned>(hexDigit(c) * 17);
            }
        } else {
            for (char c : hex) {
                rgb = rgb * 16 + static_cast<unsigned>(hexDigit(c));
            }
        }
        found = true;
    } else if (text.substr(0, 4) == "rgb(" && text.back() == ')') {
        // Drops the four characters "rgb(" and the final ')', leaving the list of values for the
        // scanner.
        NumberScanner n(text.substr(4, text.size() - 5));
        for (int i = 0; i < 3; ++i) {
            float v = 0;
            if (!n.number(v) || v < 0 || v > 255) {
                return "colour \"" + std::string(text) + "\" needs three values 0..255";
            }
            // Fractions round to the nearest step, so 127.5 becomes 128; the range check above
            // keeps each value within its byte.
            rgb = rgb * 256 + static_cast<unsigned>(v + 0.5f);
        }
        if (!n.atEnd()) {
            return "colour \"" + std::string(text) + "\" needs three values 0..255";
        }
        found = true;
    } else {
        // The comparison is exact, so names must be in lower case: "Red" is reported as
        // unsupported.
        for (const Named& named : kNames) {
            if (named.name == text) {
                rgb = named.rgb;
                found = true;
            }
        }
    }
    if (!found) {
        return "unsupported paint \"" + std::string(text) + "\"";
    }
    out.enabled = true;
    out.r = static_cast<float>((rgb >> 16) & 0xFF) / 255.0f;
    out.g = static_cast<float>((rgb >> 8) & 0xFF) / 255.0f;
    out.b = static_cast<float>(rgb & 0xFF) / 255.0f;
    return {};
}

// Reads a list such as "translate(10,0) scale(2)" function by function and multiplies the matrices
// into one. An empty text gives the identity, and `out` is written only when the whole list is
// valid.
std::string parseTransform(std::string_view text, Affine& out) {
    Affine total;
    std::string_view rest = trim(text);
    while (!rest.empty()) {
        const std::size_t open = rest.find('(');
        const std::size_t close = rest.find(')');
        // Catches a missing bracket as well as a ')' that comes before its '('.
        if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
            return "transform \"" + std::string(text) + "\" is malformed";
        }
        const std::string_view fn = trim(rest.substr(0, open));
        NumberScanner n(rest.substr(open + 1, close - open - 1));
        std::array<float, 6> v{};
        int count = 0;
        while (n.atNumber()) {
            // The count is tested before the array is indexed, so a seventh argument is an error
            // and not a write past the end.
            if (count == 6 || !n.number(v[static_cast<std::size_t>(count)])) {
                return "transform \"" + std::string(text) + "\" has bad arguments";
            }
            ++count;
        }
        if (!n.atEnd()) {
            return "transform \"" + std::string(text) + "\" has bad arguments";
        }
        Affine m;
        auto needs = [&](int lo, int hi) { return count >= lo && count <= hi; };
        if (fn == "translate" && needs(1, 2)) {
            m.e = v[0];
            m.f = count == 2 ? v[1] : 0.0f;
        } else if (fn == "scale" && needs(1, 2)) {
            m.a = v[0];
            // A single argument scales both axes, whereas translate above takes a missing second
            // argument as 0.
            m.d = count == 2 ? v[1] : v[0];
        } else if (fn == "rotate" && (count == 1 || count == 3)) {
            const float r = v[0] * kPi / 180.0f;
            Affine rot{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
            if (count == 3) {
                const Affine to{1, 0, 0, 1, v[1], v[2]};
                const Affine back{1, 0, 0, 1, -v[1], -v[2]};
                // `back` applies first: the centre moves to the origin, the turn happens there,
                // and `to` returns it. With rotate(90, 10, 0) the point (10, 0) stays where it is.
                rot = to.then(rot).then(back);
            }
            m = rot;
        } else if (fn == "matrix" && count == 6) {
            m = {v[0], v[1], v[2], v[3], v[4], v[5]};
        } else if (fn == "skewX" && count == 1) {
            m.c = std::tan(v[0] * kPi / 180.0f);
        } else if (fn == "skewY" && count == 1) {
            m.b = std::tan(v[0] * kPi / 180.0f);
        } else {
            return "transform function \"" + std::string(fn) + "\" with " + std::to_string(count) +
                   " arguments is not supported";
        }
        // Later functions apply to the point first: "translate(10,0) scale(2)" takes x = 3 to 6
        // and then to 16.
        total = total.then(m);
        rest = trim(rest.substr(close + 1));
        if (!rest.empty() && rest.front() == ',') {
            rest = trim(rest.substr(1));
        }
    }
    // Each argument is bounded, but a product need not be: seven nested scale(1000000) calls give
    // 1e42, more than a float can hold.
    if (!std::isfinite(total.a) || !std::isfinite(total.b) || !std::isfinite(total.c) ||
        !std::isfinite(total.d) || !std::isfinite(total.e) || !std::isfinite(total.f)) {
        return "transform \"" + std::string(text) + "\" is not finite";
    }
    out = total;
    return {};
}

// ---------------------------------------------------------------------------------------
// The SVG walk.

struct Style {
    VectorPaint fill{true, 0, 0, 0, 1};  // SVG's default fill is black
    // Stays at VectorPaint's own defaults until a stroke property is read.
    VectorPaint stroke;
    float fillOpacity = 1.0f;
    float strokeOpacity = 1.0f;
    // Product of the opacities from the root down to this element, while the two fields above are
    // replaced when set again.
    float opacity = 1.0f;
    // In the element's own units; shape() converts it to pixels.
    float strokeWidth = 1.0f;
    // From the element's coordinates to canvas pixels, including the viewBox mapping and the
    // transforms of its ancestors.
    Affine transform;
};

// Walks the element tree from the root: document() checks the canvas and starts a sprite for each
// top-level group, group() recurses, and shape() produces the outlines. The point count, the work
// total and the first error belong to the builder and cover the whole file, so one builder serves
// one document.
class SvgBuilder {
  public:
    SvgBuilder(std::string_view file, const VectorParseLimits& limits)
        : file_(file), limits_(limits) {}

    VectorParseResult build(const XmlElement& root) {
        VectorParseResult result;
        VectorDocument doc;
        // On failure the half-filled document is dropped and the result carries only the error
        // text.
        if (!document(root, doc)) {
            result.error = error_;
            return result;
        }
        doc.work = work_;
        result.document = std::move(doc);
        return result;
    }

  private:
    bool fail(const XmlElement& e, const std::string& what) {
        if (error_.empty()) {
            error_ = std::string(file_) + ": line " + std::to_string(e.line) + ": <" + e.name +
                     ">: " + what;
        }
        return false;
    }

    // Ignored elements are skipped with everything inside them, so shapes under <defs> are not
    // drawn. A colon in the name marks an element from another namespace, such as an editor's
    // private data.
    static bool ignorable(const XmlElement& e) {
        return e.name == "title" || e.name == "desc" || e.name == "metadata" || e.name == "defs" ||
               e.name.find(':') != std::string::npos;
    }

    // A missing optional attribute counts as success and leaves `out` as it was, so callers put
    // the default there beforehand.
    bool number(const XmlElement& e, const char* key, float& out, bool required) {
        const std::string* v = e.attribute(key);
        if (v == nullptr) {
            if (required) {
                return fail(e, std::string("attribute ") + key + " is missing");
            }
            return true;
        }
        if (!parseLength(*v, out)) {
            return fail(e, std::string("attribute ") + key + " \"" + *v + "\" is not a number");
        }
        return true;
    }

    // Works like number(): without the attribute, `out` keeps the pivot it already holds. `out`
    // changes only after both values pass the range check.
    bool pivot(const XmlElement& e, Vec2& out) {
        const std::string* v = e.attribute("data-pivot");
        if (v == nullptr) {
            return true;
        }
        NumberScanner n(*v);
        Vec2 p;
        if (!n.number(p.x) || !n.number(p.y) || !n.atEnd()) {
            return fail(e, "data-pivot \"" + *v + "\" must be two numbers");
        }
        if (p.x < 0 || p.x > 1 || p.y < 0 || p.y > 1) {
            return fail(e, "data-pivot \"" + *v + "\" must lie in 0..1");
        }
        out = p;
        return true;
    }

    // The order matters: the canvas size comes first because the viewBox mapping and the work
    // estimate need it, then the root's style, and then the groups that inherit it.
    bool document(const XmlElement& root, VectorDocument& doc) {
        if (root.name != "svg") {
            return fail(root, "the root element must be <svg>");
        }
        float w = 0;
        float h = 0;
        if (!number(root, "width", w, true) || !number(root, "height", h, true)) {
            return false;
        }
        if (!(w > 0 && h > 0 && w <= limits_.maxCanvas && h <= limits_.maxCanvas)) {
            return fail(root, "width and height must be in 1.." +
                                  std::to_string(static_cast<int>(limits_.maxCanvas)));
        }
        // Computed in double, since the product of two large sides can exceed what a float holds
        // exactly.
        const double area = static_cast<double>(w) * static_cast<double>(h);
        if (area > limits_.maxSpritePixels) {
            return fail(root, "a canvas of " + std::to_string(static_cast<long long>(area)) +
                                  " pixels is more than the " +
                                  std::to_string(static_cast<long long>(limits_.maxSpritePixels)) +
                                  " a sprite may cover");
        }
        doc.width = w;
        doc.height = h;
        width_ = w;
        height_ = h;
        // With no viewBox the transform stays the identity and one user unit is one pixel.
        Style base;
        if (const std::string* vb = root.attribute("viewBox")) {
            NumberScanner n(*vb);
            std::array<float, 4> v{};
            for (float& x : v) {
                if (!n.number(x)) {
                    return fail(root, "viewBox \"" + *vb + "\" must be four numbers");
                }
            }
            if (!n.atEnd()) {
                return fail(root, "viewBox \"" + *vb + "\" must be four numbers");
            }
            if (!(v[2] > 0 && v[3] > 0)) {
                return fail(root, "viewBox width and height must be positive");
            }
            // Moves the viewBox corner to 0 and stretches each axis on its own. With width 200 and
            // viewBox "10 0 100 50", x scales by 2 and shifts by -20, so x = 10 lands on 0 and x =
            // 110 on 200.
            base.transform = {w / v[2], 0, 0, h / v[3], -v[0] * w / v[2], -v[1] * h / v[3]};
        }
        if (!number(root, "data-ppu", doc.pixelsPerUnit, false)) {
            return false;
        }
        if (!(doc.pixelsPerUnit > 0)) {
            return fail(root, "data-ppu must be positive");
        }
        if (!number(root, "data-max-scale", doc.maxScale, false)) {
            return false;
        }
        if (!(doc.maxScale >= 0)) {
            return fail(root, "data-max-scale must not be negative");
        }
        Vec2 filePivot{0.5f, 0.0f};
        // The root's own transform is applied inside the viewBox mapping, because base.transform
        // is already set when applyStyle() multiplies into it.
        if (!pivot(root, filePivot) || !applyStyle(root, base)) {
            return false;
        }
        std::set<std::string> names;
        for (const XmlElement& child : root.children) {
            if (ignorable(child)) {
                continue;
            }
            if (child.name != "g") {
                return fail(child,
                            "shapes must sit inside a top-level <g id=\"...\">, which names "
                            "the sprite");
            }
            const std::string* id = child.attribute("id");
            if (id == nullptr || id->empty()) {
                return fail(child, "a top-level <g> needs an id: it names the sprite");
            }
            // insert() reports whether the name was new, so a repeated id fails at its second
            // group.
            if (!names.insert(*id).second) {
                return fail(child, "sprite id \"" + *id + "\" is used twice");
            }
            // Each sprite is charged the full canvas, however little it draws: the fourth group on
            // a 512 by 512 canvas brings the total to 1048576. Testing before group() avoids
            // parsing shapes for a sprite that is over the limit.
            const double filePixels = static_cast<double>(doc.sprites.size() + 1) * area;
            if (filePixels > limits_.maxFilePixels) {
                return fail(child,
                            "sprite \"" + *id + "\" makes " +
                                std::to_string(doc.sprites.size() + 1) + " sprites of " +
                                std::to_string(static_cast<long long>(area)) +
                                " canvas pixels, more than the " +
                                std::to_string(static_cast<long long>(limits_.maxFilePixels)) +
                                " pixels one file may rasterise");
            }
            VectorSprite sprite;
            sprite.name = *id;
            // Starts from the file's pivot, which the group's own data-pivot replaces if present.
            sprite.pivot = filePivot;
            if (!pivot(child, sprite.pivot) || !group(child, base, sprite)) {
                return false;
            }
            doc.sprites.push_back(std::move(sprite));
        }
        if (doc.sprites.empty()) {
            return fail(root, "no sprite: add a top-level <g id=\"name\">");
        }
        return true;
    }

    // Applies one property, whether it came from an attribute or from a style declaration. Unknown
    // keys succeed without effect, so they cannot make a file fail.
    bool applyProperty(const XmlElement& e, std::string_view key, std::string_view value,
                       Style& style) {
        // Shared check for the three opacity properties; parseLength() and the 0..1 test come
        // before the write, so a bad value leaves the style alone.
        auto opacity = [&](float& out) {
            float v = 0;
            if (!parseLength(value, v) || v < 0 || v > 1) {
                return fail(e, std::string(key) + " \"" + std::string(value) +
                                   "\" must be a number in 0..1");
            }
            out = v;
            return true;
        };
        if (key == "fill" || key == "stroke") {
            VectorPaint paint;
            const std::string problem = parsePaint(value, paint);
            if (!problem.empty()) {
                return fail(e, std::string(key) + ": " + problem);
            }
            (key == "fill" ? style.fill : style.stroke) = paint;
            return true;
        }
        if (key == "fill-opacity") {
            return opacity(style.fillOpacity);
        }
        if (key == "stroke-opacity") {
            return opacity(style.strokeOpacity);
        }
        if (key == "opacity") {
            float v = 1;
            if (!opacity(v)) {
                return false;
            }
            // Multiplies into the inherited value instead of replacing it: a shape at 0.5 inside a
            // group at 0.5 ends up at 0.25.
            style.opacity *= v;
            return true;
        }
        if (key == "stroke-width") {
            float v = 0;
            if (!parseLength(value, v) || v < 0) {
                return fail(e, "stroke-width \"" + std::string(value) +
                                   "\" must be a number of at least 0");
            }
            style.strokeWidth = v;
            return true;
        }
        return true;  // other presentation properties do not change the picture we draw
    }

    // Updates a style that already holds the inherited values, so whatever the element leaves out
    // comes from its parent. The style text is read after the attributes, so its fill or stroke
    // replaces theirs.
    bool applyStyle(const XmlElement& e, Style& style) {
        for (const char* key :
             {"fill", "stroke", "fill-opacity", "stroke-opacity", "opacity", "stroke-width"}) {
            if (const std::string* v = e.attribute(key)) {
                if (!applyProperty(e, key, *v, style)) {
                    return false;
                }
            }
        }
        if (const std::string* css = e.attribute("style")) {
            std::string_view rest = *css;
            while (!rest.empty()) {
                const std::size_t semi = rest.find(';');
                const std::string_view decl = trim(rest.substr(0, semi));
                // The last declaration may lack its ';': `semi` is then npos, the substr above
                // took everything left, and the loop ends. A trailing ';' leaves an empty piece,
                // which is skipped.
                rest = semi == std::string_view::npos ? std::string_view{} : rest.substr(semi + 1);
                if (decl.empty()) {
                    continue;
                }
                const std::size_t colon = decl.find(':');
                if (colon == std::string_view::npos) {
                    return fail(e, "style declaration \"" + std::string(decl) + "\" has no ':'");
                }
                if (!applyProperty(e, trim(decl.substr(0, colon)), trim(decl.substr(colon + 1)),
                                   style)) {
                    return false;
                }
            }
        }
        if (const std::string* t = e.attribute("transform")) {
            Affine local;
            const std::string problem = parseTransform(*t, local);
            if (!problem.empty()) {
                return fail(e, problem);
            }
            // The element's own transform applies first and the parent's after it, so moving a
            // group moves everything inside it.
            style.transform = style.transform.then(local);
        }
        return true;
    }

    // The style is copied for each group, so nothing set here leaks to its siblings. Nested groups
    // add their shapes to the same sprite in document order, and the reader's depth limit bounds
    // the recursion.
    bool group(const XmlElement& g, const Style& parent, VectorSprite& sprite) {
        Style style = parent;
        if (!applyStyle(g, style)) {
            return false;
        }
        for (const XmlElement& child : g.children) {
            if (ignorable(child)) {
                continue;
            }
            if (child.name == "g") {
                if (!group(child, style, sprite)) {
                    return false;
                }
                continue;
            }
            if (!shape(child, style, sprite)) {
                return false;
            }
        }
        return true;
    }

    // Collects contours through the style's transform, flattening curves in pixels.
    class Outline {
      public:
        // Takes points in the element's coordinates and stores them in pixels. The builder and the
        // element are held by reference for error messages and the shared point count, so an
        // Outline must not outlive either.
        Outline(SvgBuilder& owner, const XmlElement& e, const Affine& m)
            : owner_(owner), e_(e), m_(m) {}

        // Ends the contour in progress as an open one, then starts the next at p.
        bool moveTo(Vec2 p) {
            finish(false);
            start_ = p;
            current_ = p;
            return push(p);
        }
        bool lineTo(Vec2 p) {
            // After close() no contour is open but current_ is back at its start, so a line drawn
            // straight after a Z begins a new contour there.
            if (open_.points.empty() && !push(current_)) {
                return false;
            }
            current_ = p;
            return push(p);
        }
        bool cubicTo(Vec2 c1, Vec2 c2, Vec2 p) {
            // The control points are transformed before the curve is split. An affine map of a
            // Bezier curve is the curve of the mapped points, so the number of segments can follow
            // its size in pixels.
            const Vec2 a = m_.apply(current_);
            const Vec2 b = m_.apply(c1);
            const Vec2 c = m_.apply(c2);
            const Vec2 d = m_.apply(p);
            const int n = segments((b - a).length() + (c - b).length() + (d - c).length());
            if (open_.points.empty() && !push(current_)) {
                return false;
            }
            // Starts at 1 because the curve's first point is already in the contour; at i = n, t
            // is 1 and the point is exactly d.
            for (int i = 1; i <= n; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(n);
                const float u = 1.0f - t;
                const Vec2 q =
                    a * (u * u * u) + b * (3 * u * u * t) + c * (3 * u * t * t) + d * (t * t * t);
                if (!pushPixel(q)) {
                    return false;
                }
            }
            current_ = p;
            return true;
        }
        bool quadTo(Vec2 c1, Vec2 p) {
            // A quadratic is the cubic with control points 2/3 of the way to its control.
            return cubicTo(current_ + (c1 - current_) * (2.0f / 3.0f), p + (c1 - p) * (2.0f / 3.0f),
                           p);
        }
        void close() {
            finish(true);
            // The current point returns to the start of the contour, and a relative command after
            // Z counts from there.
            current_ = start_;
        }
        void finish(bool closed) {
            // A contour of a single point has no edge to draw and is dropped, though its point
            // still counts towards the file's limit.
            if (open_.points.size() >= 2) {
                open_.closed = closed;
                contours_.push_back(std::move(open_));
            }
            open_ = {};
        }
        Vec2 current() const { return current_; }
        // Ends a contour still in progress as open, then moves the list out, so this is the last
        // call made on an Outline.
        std::vector<VectorContour> take() {
            finish(false);
            return std::move(contours_);
        }

      private:
        static int segments(float lengthPixels) {
            if (!std::isfinite(lengthPixels)) {
                return 2;
            }
            // About one segment per 3 pixels of control polygon, which is never shorter than the
            // curve: 30 pixels give 12 segments and 300 pixels stop at 64.
            return std::clamp(static_cast<int>(lengthPixels / 3.0f) + 2, 2, 64);
        }
        bool push(Vec2 local) { return pushPixel(m_.apply(local)); }
        bool pushPixel(Vec2 q) {
            // Checked after the transform, because numbers within range can still be scaled out of
            // it.
            if (!std::isfinite(q.x) || !std::isfinite(q.y) || std::fabs(q.x) > kMaxCoordinate ||
                std::fabs(q.y) > kMaxCoordinate) {
                return owner_.fail(e_, "a point lies out of range");
            }
            // The counter belongs to the builder, so the limit covers all shapes of the file
            // together.
            if (++owner_.points_ > owner_.limits_.maxPoints) {
                return owner_.fail(e_, "too many points in the file");
            }
            open_.points.push_back(q);
            return true;
        }

        SvgBuilder& owner_;
        const XmlElement& e_;
        Affine m_;
        Vec2 start_;
        Vec2 current_;
        VectorContour open_;
        std::vector<VectorContour> contours_;
    };

    bool ellipse(Outline& out, Vec2 c, float rx, float ry, float pixelScale) {
        const float r = std::max(rx, ry) * pixelScale;
        // Aims at edges of about 2 pixels: a radius of 10 pixels gives 31 points. At least 16 keep
        // small circles round and at most 256 bound the large ones.
        const int n = std::clamp(static_cast<int>(2.0f * kPi * r / 2.0f), 16, 256);
        // The loop stops short of the full turn, because close() supplies the edge back to the
        // first point.
        for (int i = 0; i < n; ++i) {
            const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
            const Vec2 p{c.x + rx * std::cos(a), c.y + ry * std::sin(a)};
            if (!(i == 0 ? out.moveTo(p) : out.lineTo(p))) {
                return false;
            }
        }
        out.close();
        return true;
    }

    // Serves polygon and polyline, which differ only in `closed`; an open list is finished later
    // by take(). An empty list is valid and yields no contour.
    bool points(const XmlElement& e, Outline& out, bool closed) {
        const std::string* v = e.attribute("points");
        if (v == nullptr) {
            return fail(e, "attribute points is missing");
        }
        NumberScanner n(*v);
        int count = 0;
        while (n.atNumber()) {
            Vec2 p;
            if (!n.number(p.x)) {
                return fail(e, "points has a bad number");
            }
            // Reached when the count of numbers is odd, since the loop consumes them in pairs.
            if (!n.number(p.y)) {
                return fail(e, "points must hold pairs of numbers");
            }
            if (!(count++ == 0 ? out.moveTo(p) : out.lineTo(p))) {
                return false;
            }
        }
        if (!n.atEnd()) {
            return fail(e, "points has a bad number");
        }
        if (closed) {
            out.close();
        }
        return true;
    }

    // Runs one command per turn of the loop. A letter sets the command, and numbers without a
    // letter repeat the previous one, so "L 1 1 2 2" draws two lines. The reflected control point
    // of S and T depends on lastCommand and lastControl, which each turn hands to the next.
    bool path(const XmlElement& e, Outline& out) {
        const std::string* d = e.attribute("d");
        if (d == nullptr) {
            return fail(e, "attribute d is missing");
        }
        NumberScanner n(*d);
        char command = 0;
        Vec2 lastControl;
        char lastCommand = 0;
        bool started = false;
        char c = 0;
        while (n.peek(c)) {
            if (std::isalpha(static_cast<unsigned char>(c))) {
                command = c;
                n.skip();
            } else if (command == 0) {
                return fail(e, "path data must start with a command");
            } else if (command == 'M') {
                command = 'L';  // pairs after a move are lines
            } else if (command == 'm') {
                command = 'l';
            } else if (command == 'Z' || command == 'z') {
                return fail(e, "numbers after Z in the path data");
            }
            const bool rel = std::islower(static_cast<unsigned char>(command)) != 0;
            const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
            // Refuses drawing commands before the first move, so the Outline has a real current
            // point whenever a line or curve is added.
            if (!started && up != 'M') {
                return fail(e, "path data must start with M");
            }
            const Vec2 cur = out.current();
            // Fixed before the command's numbers are read, so all pairs of a relative curve count
            // from its starting point: "M10 10 c1 0 2 0 3 0" ends at (13, 10), not at the sum of
            // the pairs.
            const Vec2 origin = rel ? cur : Vec2{};
            auto pair = [&](Vec2& p) {
                if (!n.number(p.x) || !n.number(p.y)) {
                    return fail(e, std::string("command ") + command + " needs pairs of numbers");
                }
                p = p + origin;
                return true;
            };
            bool ok = true;
            switch (up) {
                case 'M': {
                    Vec2 p;
                    ok = pair(p) && out.moveTo(p);
                    started = true;
                    break;
                }
                case 'L': {
                    Vec2 p;
                    ok = pair(p) && out.lineTo(p);
                    break;
                }
                case 'H':
                case 'V': {
                    float v = 0;
                    if (!n.number(v)) {
                        return fail(e, std::string("command ") + command + " needs a number");
                    }
                    // The axis not named keeps its current value; for an absolute command origin
                    // is zero and v is the coordinate itself.
                    Vec2 p = cur;
                    if (up == 'H') {
                        p.x = v + origin.x;
                    } else {
                        p.y = v + origin.y;
                    }
                    ok = out.lineTo(p);
                    break;
                }
                case 'C': {
                    Vec2 c1, c2, p;
                    ok = pair(c1) && pair(c2) && pair(p) && out.cubicTo(c1, c2, p);
                    lastControl = c2;
                    break;
                }
                case 'S': {
                    Vec2 c2, p;
                    const bool smooth = lastCommand == 'C' || lastCommand == 'S';
                    // Mirrors the previous control point about the current point so the curves
                    // join smoothly: from (10, 0) with a last control of (8, 3) it is (12, -3).
                    // After any command other than C or S the current point itself serves.
                    const Vec2 c1 = smooth ? cur * 2.0f - lastControl : cur;
                    ok = pair(c2) && pair(p) && out.cubicTo(c1, c2, p);
                    lastControl = c2;
                    break;
                }
                case 'Q': {
                    Vec2 c1, p;
                    ok = pair(c1) && pair(p) && out.quadTo(c1, p);
                    lastControl = c1;
                    break;
                }
                case 'T': {
                    Vec2 p;
                    const bool smooth = lastCommand == 'Q' || lastCommand == 'T';
                    const Vec2 c1 = smooth ? cur * 2.0f - lastControl : cur;
                    ok = pair(p) && out.quadTo(c1, p);
                    // Stores the reflected point, not one read from the file, so a run of T
                    // commands keeps reflecting from curve to curve.
                    lastControl = c1;
                    break;
                }
                case 'Z':
                    out.close();
                    break;
                case 'A':
                    return fail(e, "arc commands (A) are not supported; use curves");
                default:
                    return fail(e, std::string("unknown path command '") + command + "'");
            }
            // Whichever call failed has already recorded its message.
            if (!ok) {
                return false;
            }
            // Holds the upper-case form, so S after a relative c still counts as following a
            // curve.
            lastCommand = up;
        }
        if (!n.atEnd()) {
            return fail(e, "bad number in the path data");
        }
        return true;
    }

    // Turns one element into at most one shape: style first, because the outline needs the final
    // transform, then the contours, then the paints and the cost. An element that would draw
    // nothing is still checked for errors but is not stored.
    bool shape(const XmlElement& e, const Style& parent, VectorSprite& sprite) {
        Style style = parent;
        if (!applyStyle(e, style)) {
            return false;
        }
        Outline out(*this, e, style.transform);
        // A single factor for radii and stroke widths, which have no direction of their own; under
        // an uneven scale it is an average of the two axes.
        const float pixelScale = style.transform.scale();
        if (e.name == "rect") {
            float x = 0, y = 0, w = 0, h = 0;
            if (!number(e, "x", x, false) || !number(e, "y", y, false) ||
                !number(e, "width", w, true) || !number(e, "height", h, true)) {
                return false;
            }
            if (w < 0 || h < 0) {
                return fail(e, "width and height must not be negative");
            }
            // A width or height of 0 passes the check above and gives a flat contour that can
            // still carry a stroke.
            if (!(out.moveTo({x, y}) && out.lineTo({x + w, y}) && out.lineTo({x + w, y + h}) &&
                  out.lineTo({x, y + h}))) {
                return false;
            }
            out.close();
        } else if (e.name == "circle" || e.name == "ellipse") {
            const bool circle = e.name == "circle";
            float cx = 0, cy = 0, rx = 0, ry = 0;
            if (!number(e, "cx", cx, false) || !number(e, "cy", cy, false)) {
                return false;
            }
            if (circle) {
                if (!number(e, "r", rx, true)) {
                    return false;
                }
                ry = rx;
            } else if (!number(e, "rx", rx, true) || !number(e, "ry", ry, true)) {
                return false;
            }
            if (rx < 0 || ry < 0) {
                return fail(e, "a radius must not be negative");
            }
            // A zero radius is valid and gives no contour, so the shape is dropped further down.
            if (rx > 0 && ry > 0 && !ellipse(out, {cx, cy}, rx, ry, pixelScale)) {
                return false;
            }
        } else if (e.name == "polygon" || e.name == "polyline") {
            if (!points(e, out, e.name == "polygon")) {
                return false;
            }
        } else if (e.name == "path") {
            if (!path(e, out)) {
                return false;
            }
        } else {
            return fail(e, "unsupported element");
        }
        if (!e.children.empty()) {
            for (const XmlElement& child : e.children) {
                if (!ignorable(child)) {
                    return fail(child, "a shape cannot hold other elements");
                }
            }
        }
        VectorShape s;
        s.contours = out.take();
        s.fill = style.fill;
        // This is where alpha is set: a fill-opacity of 0.5 under a total opacity of 0.5 gives
        // 0.25.
        s.fill.a = style.fillOpacity * style.opacity;
        s.stroke = style.stroke;
        s.stroke.a = style.strokeOpacity * style.opacity;
        s.strokeWidth = style.strokeWidth * pixelScale;
        // A width of 0, whether written so or caused by a transform that collapses the plane,
        // means no stroke.
        if (s.strokeWidth <= 0.0f) {
            s.stroke.enabled = false;
        }
        // Shapes with no contour or no paint cost nothing to rasterise, so they are neither
        // counted nor kept.
        if (!s.contours.empty() && (s.fill.enabled || s.stroke.enabled)) {
            const RasterWork w = rasterWork(s, width_, height_);
            // The totals run over all sprites of the file, and the error names the first shape
            // that exceeds a limit.
            work_.pixels += w.pixels;
            work_.crossings += w.crossings;
            if (work_.pixels > limits_.maxWorkPixels ||
                work_.crossings > limits_.maxWorkCrossings) {
                return fail(
                    e, "the file's shapes up to here take " +
                           std::to_string(static_cast<long long>(work_.pixels)) +
                           " pixel visits and " +
                           std::to_string(static_cast<long long>(work_.crossings)) +
                           " edge crossings to rasterise, more than the " +
                           std::to_string(static_cast<long long>(limits_.maxWorkPixels)) + " and " +
                           std::to_string(static_cast<long long>(limits_.maxWorkCrossings)) +
                           " one file may take");
            }
            sprite.shapes.push_back(std::move(s));
        }
        return true;
    }

    std::string_view file_;
    const VectorParseLimits& limits_;
    std::size_t points_ = 0;
    float width_ = 0.0f;
    float height_ = 0.0f;
    RasterWork work_;
    std::string error_;
};

// Each pass (fill, stroke) walks the rows and columns of its outline's bounding box, clipped
// to the canvas, and meets every edge on each of the 4 sample rows of a pixel row it spans.
// Mirrors Rasterizer::fillContours and strokeContours.
void addPass(RasterWork& work, float minX, float minY, float maxX, float maxY, double spans,
             float width, float height) {
    // The extra 1 counts the pixels at both ends: a box from 10 to 30 spans 21 columns. A box
    // wholly off the canvas clamps to a single column, so each pass costs at least one pixel.
    const double cols = std::clamp(maxX, 0.0f, width) - std::clamp(minX, 0.0f, width) + 1.0;
    const double rows = std::clamp(maxY, 0.0f, height) - std::clamp(minY, 0.0f, height) + 1.0;
    work.pixels += cols * rows;
    work.crossings += 4.0 * spans;
}

}  // namespace

// Estimates the cost from the outline alone, without drawing. For a closed 10 by 10 square well
// inside the canvas, with fill and a stroke of width 2, the fill takes 121 pixels and 80 crossings
// and the stroke 169 and 288.
RasterWork rasterWork(const VectorShape& shape, float width, float height) {
    RasterWork work;
    float minX = std::numeric_limits<float>::max();
    float minY = minX;
    float maxX = std::numeric_limits<float>::lowest();
    float maxY = maxX;
    double fillSpans = 0.0;    // vertical extent of every closed outline's edges
    double strokeSpans = 0.0;  // of the quads along each segment and the joints' 12-gons
    const double half = 0.5 * static_cast<double>(shape.strokeWidth);
    // Caps the rows any edge can be charged for, so an outline reaching far beyond the canvas is
    // not billed for rows that do not exist.
    const double tall = static_cast<double>(height) + 1.0;
    for (const VectorContour& c : shape.contours) {
        const std::size_t n = c.points.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Vec2 a = c.points[i];
            minX = std::min(minX, a.x);
            minY = std::min(minY, a.y);
            maxX = std::max(maxX, a.x);
            maxY = std::max(maxY, a.y);
            // The index wraps to the first point, so the closing edge counts for the fill even
            // when the contour is open.
            const double dy = std::fabs(static_cast<double>(c.points[(i + 1) % n].y - a.y));
            fillSpans += std::min(dy, tall);
            // An open contour has no stroke segment from its last point back to its first. The
            // factor 2 covers the two long sides of the segment's quad, each lengthened by the
            // stroke's width.
            if (c.closed || i + 1 < n) {
                strokeSpans += 2.0 * std::min(dy + 2.0 * half, tall);
            }
            // One joint for each point: its outline goes up and down once, twice the stroke's
            // width in all.
            strokeSpans += std::min(4.0 * half, 2.0 * tall);
        }
    }
    // The bounds still hold their starting extremes, so there was no point at all and the work is
    // zero.
    if (minX > maxX) {
        return work;
    }
    // An enabled paint with zero alpha is not charged, and neither is a disabled one.
    if (shape.fill.enabled && shape.fill.a > 0.0f) {
        addPass(work, minX, minY, maxX, maxY, fillSpans, width, height);
    }
    if (shape.stroke.enabled && shape.stroke.a > 0.0f && shape.strokeWidth > 0.0f) {
        const float h = static_cast<float>(half);
        // The stroke reaches half its width beyond the outline on every side, so its box grows by
        // that much.
        addPass(work, minX - h, minY - h, maxX + h, maxY + h, strokeSpans, width, height);
    }
    return work;
}

VectorParseResult parseSvg(std::string_view bytes, std::string_view fileName,
                           const VectorParseLimits& limits) {
    VectorParseResult result;
    // Tested before any parsing, so the cost of an oversized file is one comparison.
    if (bytes.size() > limits.maxBytes) {
        result.error = std::string(fileName) + ": the file is larger than " +
                       std::to_string(limits.maxBytes) + " bytes";
        return result;
    }
    // The tree has to live until build() returns, since the builder refers to its elements; the
    // finished document owns its own strings and points.
    XmlElement root;
    XmlReader reader(bytes, limits);
    if (!reader.read(root)) {
        // Syntax errors carry the reader's position, while errors from the builder carry the line
        // of the element concerned.
        result.error = std::string(fileName) + ": line " + std::to_string(reader.line()) + ": " +
                       reader.error();
        return result;
    }
    SvgBuilder builder(fileName, limits);
    return builder.build(root);
}

}  // namespace mr::engine
