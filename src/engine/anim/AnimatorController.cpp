/*
 * Builds an AnimatorController from JSON and refuses data the Animator could not index or play.
 * load() reads the file, fromText() parses it, and fromJson() runs the section readers in order:
 * parameters, clips, states, transitions. The order matters because names are resolved to list
 * indexes as they are read, so whatever a section refers to must already be in place. The readers
 * share one Reader, which keeps the first error; on failure the half-built controller is dropped
 * and only the error is returned.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>
#include <optional>

#include "engine/core/Hash.h"
#include "engine/render/Atlas.h"
#include "engine/storage/SafeRead.h"

namespace mr::engine {

// Returns an index into states, the form in which transitions and the Animator refer to a state,
// or -1 if no state has the hash. The loader also relies on the -1 to detect duplicates and
// unknown names.
int AnimatorController::findState(std::int32_t hash) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].hash == hash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The index also addresses the Animator's value list, which has one entry per parameter in the
// same order.
int AnimatorController::findParameter(std::int32_t hash) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].hash == hash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::findClip(std::string_view name) const {
    for (std::size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Returns a message for the first frame name the atlas lacks, or an empty string when all are
// found. Loading does not call it, as no atlas is at hand there.
std::string AnimatorController::checkSprites(const Atlas& atlas) const {
    for (const AnimationClip& clip : clips) {
        for (const std::string& frame : clip.frames) {
            if (!atlas.contains(frame)) {
                return "clip \"" + clip.name + "\": no sprite \"" + frame + "\" in the art";
            }
        }
    }
    return {};
}

namespace {

// Walks the JSON, keeping the first problem as "file: path: what".
class Reader {
  public:
    explicit Reader(std::string_view file) : file_(file) {}

    // Returns false in every case, so a reader can report and leave with one return statement.
    // Later problems are ignored, because they may only follow from the first.
    bool fail(const std::string& path, const std::string& what) {
        if (error_.empty()) {
            error_ = std::string(file_) + ": " + path + ": " + what;
        }
        return false;
    }
    const std::string& error() const { return error_; }

    // A missing optional key succeeds and leaves out untouched, so the caller's default stands. A
    // key that is present must have the right type even when it is optional. The other readers
    // below follow the same rule.
    bool number(const nlohmann::json& obj, const char* key, const std::string& path, float& out,
                bool required) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            return required ? fail(path + "." + key, "is missing") : true;
        }
        // Data handed to fromJson() directly can hold NaN or infinity, which JSON text cannot
        // express.
        if (!it->is_number() || !std::isfinite(it->get<double>())) {
            return fail(path + "." + key, "must be a number");
        }
        out = it->get<float>();
        return true;
    }
    // Accepts JSON booleans only; 0 and 1 are refused.
    bool boolean(const nlohmann::json& obj, const char* key, const std::string& path, bool& out) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            return true;
        }
        if (!it->is_boolean()) {
            return fail(path + "." + key, "must be true or false");
        }
        out = it->get<bool>();
        return true;
    }
    bool string(const nlohmann::json& obj, const char* key, const std::string& path,
                std::string& out, bool required) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            return required ? fail(path + "." + key, "is missing") : true;
        }
        // An empty string is refused even for an optional key, so callers can take an empty result
        // to mean that the key was absent.
        if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
            return fail(path + "." + key, "must be a non-empty string");
        }
        out = it->get<std::string>();
        return true;
    }
    bool array(const nlohmann::json& obj, const char* key, const std::string& path,
               const nlohmann::json*& out, bool required) {
        auto it = obj.find(key);
        if (it == obj.end()) {
            // Null tells the caller that the key is absent, as distinct from an empty array.
            out = nullptr;
            return required ? fail(path + "." + key, "is missing") : true;
        }
        if (!it->is_array()) {
            return fail(path + "." + key, "must be an array");
        }
        // Points into the caller's JSON, so it is valid only as long as that document is.
        out = &*it;
        return true;
    }

  private:
    std::string_view file_;
    std::string error_;
};

// Declares the parameters that conditions refer to later. A trigger's default is not read.
bool readParameters(Reader& r, const nlohmann::json& data, AnimatorController& c) {
    const nlohmann::json* list = nullptr;
    if (!r.array(data, "parameters", "$", list, false) || list == nullptr) {
        // A null list has two causes: an absent section, which is fine and leaves no error, or a
        // wrong type, which has set one.
        return r.error().empty();
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string path = "$.parameters[" + std::to_string(i) + "]";
        const nlohmann::json& p = (*list)[i];
        if (!p.is_object()) {
            return r.fail(path, "must be an object");
        }
        AnimatorParameter param;
        std::string type;
        if (!r.string(p, "name", path, param.name, true) ||
            !r.string(p, "type", path, type, true)) {
            return false;
        }
        if (type == "trigger") {
            param.type = AnimatorParameterType::Trigger;
        } else if (type == "bool") {
            param.type = AnimatorParameterType::Bool;
            bool v = false;
            if (!r.boolean(p, "default", path, v)) {
                return false;
            }
            // Bools share the float storage of the numeric types, as 0 or 1.
            param.defaultValue = v ? 1.0f : 0.0f;
        } else if (type == "int" || type == "float") {
            param.type = type == "int" ? AnimatorParameterType::Int : AnimatorParameterType::Float;
            if (!r.number(p, "default", path, param.defaultValue, false)) {
                return false;
            }
            // An int default of 2.5 differs from its floor of 2 and is refused, while -3 or 4.0
            // passes.
            if (type == "int" && param.defaultValue != std::floor(param.defaultValue)) {
                return r.fail(path + ".default", "must be a whole number");
            }
        } else {
            return r.fail(path + ".type", "must be \"trigger\", \"bool\", \"int\" or \"float\"");
        }
        param.hash = hashName(param.name);
        // Compared by hash, since the Animator looks parameters up by hash alone. Two different
        // names with the same hash are therefore refused as well.
        if (c.findParameter(param.hash) >= 0) {
            return r.fail(path + ".name", "parameter \"" + param.name + "\" is declared twice");
        }
        c.parameters.push_back(std::move(param));
    }
    return true;
}

// Reads the clips from an object keyed by name. That makes names unique without a check, and since
// nlohmann::json keeps object keys sorted, clip indexes follow the order of the names and not that
// of the file.
bool readClips(Reader& r, const nlohmann::json& data, AnimatorController& c) {
    auto it = data.find("clips");
    if (it == data.end() || !it->is_object() || it->empty()) {
        return r.fail("$.clips", "must be an object of named clips");
    }
    for (const auto& [name, clipData] : it->items()) {
        const std::string path = "$.clips." + name;
        if (!clipData.is_object()) {
            return r.fail(path, "must be an object");
        }
        AnimationClip clip;
        clip.name = name;
        const nlohmann::json* frames = nullptr;
        if (!r.array(clipData, "frames", path, frames, true) ||
            !r.number(clipData, "fps", path, clip.fps, false) ||
            !r.boolean(clipData, "loop", path, clip.loop)) {
            return false;
        }
        // Animator::Impl::frame() divides by the frame count and currentSpriteName() indexes the
        // list, so both need at least one entry.
        if (frames->empty()) {
            return r.fail(path + ".frames", "needs at least one sprite");
        }
        for (std::size_t i = 0; i < frames->size(); ++i) {
            if (!(*frames)[i].is_string() || (*frames)[i].get_ref<const std::string&>().empty()) {
                return r.fail(path + ".frames[" + std::to_string(i) + "]", "must be a sprite name");
            }
            clip.frames.push_back((*frames)[i].get<std::string>());
        }
        // Written as a negated range so that NaN, which fails every comparison, would be refused
        // too. An fps of 0.5 or 1000 passes; 0 and 1001 do not.
        if (!(clip.fps > 0.0f && clip.fps <= 1000.0f)) {
            return r.fail(path + ".fps", "must be above 0 and at most 1000");
        }
        const nlohmann::json* events = nullptr;
        if (!r.array(clipData, "events", path, events, false)) {
            return false;
        }
        // The null test covers a clip without an events key.
        for (std::size_t i = 0; events && i < events->size(); ++i) {
            const std::string epath = path + ".events[" + std::to_string(i) + "]";
            const nlohmann::json& e = (*events)[i];
            if (!e.is_object()) {
                return r.fail(epath, "must be an object");
            }
            AnimationClipEvent ev;
            if (!r.number(e, "time", epath, ev.time, true) ||
                !r.string(e, "name", epath, ev.name, true)) {
                return false;
            }
            // Event times are fractions of one pass of the clip, not seconds: 0.5 is the middle
            // whatever the fps. Animator::update() adds the loop number to them.
            if (ev.time < 0.0f || ev.time > 1.0f) {
                return r.fail(epath + ".time", "must be in 0..1");
            }
            clip.events.push_back(std::move(ev));
        }
        c.clips.push_back(std::move(clip));
    }
    return true;
}

// Reads the states and then the default state. At least one state is required, and each must name
// a clip that readClips() has already stored.
bool readStates(Reader& r, const nlohmann::json& data, AnimatorController& c) {
    const nlohmann::json* list = nullptr;
    if (!r.array(data, "states", "$", list, true)) {
        return false;
    }
    if (list->empty()) {
        return r.fail("$.states", "needs at least one state");
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string path = "$.states[" + std::to_string(i) + "]";
        const nlohmann::json& s = (*list)[i];
        if (!s.is_object()) {
            return r.fail(path, "must be an object");
        }
        AnimatorState state;
        std::string clip;
        if (!r.string(s, "name", path, state.name, true) ||
            !r.string(s, "clip", path, clip, true) ||
            !r.number(s, "speed", path, state.speed, false)) {
            return false;
        }
        // Stored as an index that Animator::Impl::currentClip() uses without a range check, so an
        // unknown clip has to be refused here.
        state.clip = c.findClip(clip);
        if (state.clip < 0) {
            return r.fail(path + ".clip", "unknown clip \"" + clip + "\"");
        }
        // Animator::update() multiplies by this without clamping, so a negative value would run
        // time backwards. A speed of 0 is allowed and holds the state still.
        if (state.speed < 0.0f) {
            return r.fail(path + ".speed", "must not be negative");
        }
        state.hash = hashName(state.name);
        // play() and transitions find a state by its hash, so a second state with the same hash
        // could not be reached.
        if (c.findState(state.hash) >= 0) {
            return r.fail(path + ".name", "state \"" + state.name + "\" is declared twice");
        }
        c.states.push_back(std::move(state));
    }
    std::string def;
    if (!r.string(data, "defaultState", "$", def, false)) {
        return false;
    }
    // Empty means the key is absent, and defaultState then keeps its initial value. The lookup has
    // to wait until the whole list is read, since the default may be any state in it.
    if (!def.empty()) {
        c.defaultState = c.findState(hashName(def));
        if (c.defaultState < 0) {
            return r.fail("$.defaultState", "unknown state \"" + def + "\"");
        }
    }
    return true;
}

// Reads one condition. The parameter's declared type decides which keys are needed: none more for
// a trigger, "is" for a bool, "op" and "value" for a number.
bool readCondition(Reader& r, const nlohmann::json& cond, const std::string& path,
                   const AnimatorController& c, AnimatorCondition& out) {
    if (!cond.is_object()) {
        return r.fail(path, "must be an object");
    }
    std::string name;
    if (!r.string(cond, "param", path, name, true)) {
        return false;
    }
    // Kept as an index, which Animator::Impl::holds() uses directly on its value list.
    out.parameter = c.findParameter(hashName(name));
    if (out.parameter < 0) {
        return r.fail(path + ".param", "unknown parameter \"" + name + "\"");
    }
    const AnimatorParameter& p = c.parameters[static_cast<std::size_t>(out.parameter)];
    switch (p.type) {
        case AnimatorParameterType::Trigger:
            out.op = AnimatorConditionOp::Trigger;
            return true;
        case AnimatorParameterType::Bool: {
            auto is = cond.find("is");
            if (is == cond.end() || !is->is_boolean()) {
                return r.fail(path + ".is", "a bool condition needs \"is\": true or false");
            }
            // A bool's wanted value is folded into the operator, so out.value is not needed here.
            out.op = is->get<bool>() ? AnimatorConditionOp::IsTrue : AnimatorConditionOp::IsFalse;
            return true;
        }
        case AnimatorParameterType::Int:
        case AnimatorParameterType::Float: {
            std::string op;
            if (!r.string(cond, "op", path, op, true) ||
                !r.number(cond, "value", path, out.value, true)) {
                return false;
            }
            static constexpr std::pair<std::string_view, AnimatorConditionOp> kOps[] = {
                {"==", AnimatorConditionOp::Equal},  {"!=", AnimatorConditionOp::NotEqual},
                {"<", AnimatorConditionOp::Less},    {"<=", AnimatorConditionOp::LessEqual},
                {">", AnimatorConditionOp::Greater}, {">=", AnimatorConditionOp::GreaterEqual}};
            // The text must match an entry exactly; "=" or "< " is refused.
            for (const auto& [text, value] : kOps) {
                if (text == op) {
                    out.op = value;
                    return true;
                }
            }
            return r.fail(path + ".op", "must be one of == != < <= > >=");
        }
    }
    return false;
}

// Reads the transitions in file order, which becomes their priority in the Animator. A missing
// section is fine: states then change only through play().
bool readTransitions(Reader& r, const nlohmann::json& data, AnimatorController& c) {
    const nlohmann::json* list = nullptr;
    if (!r.array(data, "transitions", "$", list, false) || list == nullptr) {
        return r.error().empty();
    }
    auto stateIndex = [&](const std::string& name) { return c.findState(hashName(name)); };
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string path = "$.transitions[" + std::to_string(i) + "]";
        const nlohmann::json& t = (*list)[i];
        if (!t.is_object()) {
            return r.fail(path, "must be an object");
        }
        AnimatorTransition tr;
        std::string from;
        std::string to;
        if (!r.string(t, "from", path, from, true) || !r.string(t, "to", path, to, true) ||
            !r.number(t, "offset", path, tr.offset, false) ||
            !r.boolean(t, "toSelf", path, tr.toSelf)) {
            return false;
        }
        // "*" means any state and is stored as -1, the same value a failed lookup gives. That is
        // why the next test looks at the text as well as the index.
        tr.from = from == "*" ? -1 : stateIndex(from);
        if (from != "*" && tr.from < 0) {
            return r.fail(path + ".from", "unknown state \"" + from + "\"");
        }
        tr.to = stateIndex(to);
        if (tr.to < 0) {
            return r.fail(path + ".to", "unknown state \"" + to + "\"");
        }
        // The offset is the normalised position at which the target state starts, so 0.5 enters
        // its clip halfway.
        if (tr.offset < 0.0f || tr.offset > 1.0f) {
            return r.fail(path + ".offset", "must be in 0..1");
        }
        // Three forms are accepted: false for no exit time, true for the default exitTime, or a
        // number that sets it. The number may exceed 1, because the Animator's position keeps
        // counting through loops; 2.0 waits for two full passes.
        if (auto et = t.find("exitTime"); et != t.end()) {
            if (et->is_boolean()) {
                tr.hasExitTime = et->get<bool>();
            } else if (et->is_number() && std::isfinite(et->get<double>()) &&
                       et->get<double>() >= 0.0) {
                tr.hasExitTime = true;
                tr.exitTime = et->get<float>();
            } else {
                return r.fail(path + ".exitTime", "must be true, false or a number of at least 0");
            }
        }
        const nlohmann::json* conds = nullptr;
        if (!r.array(t, "conditions", path, conds, false)) {
            return false;
        }
        for (std::size_t k = 0; conds && k < conds->size(); ++k) {
            AnimatorCondition cond;
            if (!readCondition(r, (*conds)[k], path + ".conditions[" + std::to_string(k) + "]", c,
                               cond)) {
                return false;
            }
            tr.conditions.push_back(cond);
        }
        // An empty conditions array counts like a missing one. With no exit time either, the
        // transition would be ready on every update.
        if (tr.conditions.empty() && !tr.hasExitTime) {
            return r.fail(path, "needs conditions or an exit time, or it would always fire");
        }
        // An exit time alone is not enough here, since it would pull the Animator out of whichever
        // state had played that long.
        if (tr.from < 0 && tr.conditions.empty()) {
            return r.fail(path, "an any-state transition needs conditions");
        }
        const nlohmann::json* except = nullptr;
        if (!r.array(t, "except", path, except, false)) {
            return false;
        }
        for (std::size_t k = 0; except && k < except->size(); ++k) {
            const nlohmann::json& e = (*except)[k];
            // An entry that is not a string gets the same -1 as an unknown name, so one check
            // refuses both.
            const int s = e.is_string() ? stateIndex(e.get<std::string>()) : -1;
            if (s < 0) {
                return r.fail(path + ".except[" + std::to_string(k) + "]", "must name a state");
            }
            // Compared with the current state's index for any-state transitions only; on others
            // the list has no effect.
            tr.except.push_back(s);
        }
        c.transitions.push_back(std::move(tr));
    }
    return true;
}

}  // namespace

// Exactly one of controller and error is set for the caller to test. The file argument is only
// used to prefix messages.
AnimatorControllerLoad AnimatorController::fromJson(const nlohmann::json& data,
                                                    std::string_view file) {
    AnimatorControllerLoad out;
    Reader r(file);
    if (!data.is_object()) {
        r.fail("$", "must be an object");
        out.error = r.error();
        return out;
    }
    auto c = std::make_shared<AnimatorController>();
    // The chain stops at the first reader that fails, so no later section is read against
    // incomplete lists.
    if (readParameters(r, data, *c) && readClips(r, data, *c) && readStates(r, data, *c) &&
        readTransitions(r, data, *c)) {
        out.controller = std::move(c);
    } else {
        out.error = r.error();
    }
    return out;
}

AnimatorControllerLoad AnimatorController::fromText(std::string_view text, std::string_view file) {
    // The final false turns exceptions off: malformed text gives a discarded value, which is
    // tested next, instead of a throw.
    nlohmann::json data = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (data.is_discarded()) {
        AnimatorControllerLoad out;
        out.error = std::string(file) + ": not valid JSON";
        return out;
    }
    return fromJson(data, file);
}

// Failing to read the file is reported in the same result type as bad content, so callers have one
// error path. Messages about the content carry the file name without its directories.
AnimatorControllerLoad AnimatorController::load(const std::filesystem::path& path) {
    std::string problem;
    const std::optional<std::string> text =
        readRegularTextFile(path, ReadCaps::CONTENT_JSON, problem);
    if (!text) {
        AnimatorControllerLoad out;
        out.error = problem;
        return out;
    }
    return fromText(*text, path.filename().string());
}

}  // namespace mr::engine
