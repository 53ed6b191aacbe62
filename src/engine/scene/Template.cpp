/*
 * Turns JSON descriptions into scene objects in three stages: check the node tree, build it
 * inactive, then activate it. The builder reads fields without testing their types, so checkNode
 * must have passed first. Objects under construction are recorded in a local BuiltObjects, which
 * is either handed to the caller on success or destroyed on failure, so a bad description adds
 * nothing to the caller's list. Activation is a separate step for build() and buildScene(), while
 * instantiate() does it itself. Problems travel as strings, empty meaning success, and carry a
 * JSON pointer to the offending value.
 */
#include "engine/scene/Template.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/storage/SafeRead.h"

namespace mr::engine {

namespace {

// The root counts as depth 0, so 33 levels pass and the next is refused.
constexpr int kMaxDepth = 32;

// What an object may say about itself; a scene's objects may also name their parent.
constexpr const char* kObjectKeys[] = {"name",  "tag",      "active",     "position",
                                       "scale", "rotation", "components", "children"};

// A key as it appears in a JSON pointer.
std::string pointerToken(const std::string& key) {
    std::string out;
    for (char c : key) {
        // Escaping one character at a time keeps the '~' written for a slash from being escaped
        // again: "a/b~c" becomes "a~1b~0c".
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

// Returns the first problem found, or an empty string. Entries of "components" are not examined
// here, since their fields are known only to the builders; a fault in one shows up during
// buildNode.
std::string checkNode(const nlohmann::json& node, const std::string& path, int depth,
                      bool sceneObject) {
    // Tested before descending, which bounds the recursion here and in buildNode, which walks the
    // same tree.
    if (depth > kMaxDepth) {
        return path + ": nested too deeply";
    }
    if (!node.is_object()) {
        return path + ": must be an object";
    }
    for (const auto& item : node.items()) {
        const std::string& key = item.key();
        const bool known =
            std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) != std::end(kObjectKeys);
        if (key == "parent" && !sceneObject) {
            return path + "/parent: only the objects listed in a scene name a parent";
        }
        if (!known && key != "parent") {
            return path + "/" + pointerToken(key) +
                   ": unknown key (an object has name, tag, active, position, scale, rotation, "
                   "components, children)";
        }
    }
    auto name = node.find("name");
    if (name == node.end() || !name->is_string()) {
        return path + "/name: must be a string";
    }
    // Only the type is checked here; buildScene looks the name up, because that needs the objects
    // built so far.
    if (auto parent = node.find("parent"); parent != node.end() && !parent->is_string()) {
        return path + "/parent: must be the name of an object listed before it";
    }
    if (auto tag = node.find("tag"); tag != node.end() && !tag->is_string()) {
        return path + "/tag: must be a string";
    }
    if (auto active = node.find("active"); active != node.end() && !active->is_boolean()) {
        return path + "/active: must be true or false";
    }
    if (auto p = node.find("position"); p != node.end()) {
        if (!p->is_array() || p->size() < 2 || p->size() > 3) {
            return path + "/position: must be [x, y] or [x, y, z]";
        }
        for (const auto& v : *p) {
            if (!v.is_number()) {
                return path + "/position: must hold numbers";
            }
        }
    }
    if (auto s = node.find("scale"); s != node.end()) {
        if (!s->is_array() || s->size() != 2 || !(*s)[0].is_number() || !(*s)[1].is_number()) {
            return path + "/scale: must be [sx, sy]";
        }
    }
    if (auto r = node.find("rotation"); r != node.end() && !r->is_number()) {
        return path + "/rotation: must be a number";
    }
    if (auto c = node.find("components"); c != node.end() && !c->is_array()) {
        return path + "/components: must be an array";
    }
    if (auto ch = node.find("children"); ch != node.end()) {
        if (!ch->is_array()) {
            return path + "/children: must be an array";
        }
        for (std::size_t i = 0; i < ch->size(); ++i) {
            // Passing false makes "parent" an error in nested nodes, whose parent is already given
            // by their place. The path grows with the descent, as in "/objects/2/children/0".
            std::string problem =
                checkNode((*ch)[i], path + "/children/" + std::to_string(i), depth + 1, false);
            if (!problem.empty()) {
                return problem;
            }
        }
    }
    return {};
}

// Builds a checked node and its children, inactive, recording each in `built`.
SceneObject* buildNode(const nlohmann::json& node, const std::string& path, Scene& scene,
                       const ComponentFactory& factory, SceneObject* parent, bool topLevel,
                       BuiltObjects& built, std::string& error) {
    SceneObject& o = scene.createObject(node["name"].get<std::string>(), parent);
    // Must come before the components are added: adopt() wakes a component at once on an active
    // object, and it would then run before its siblings, children and remaining fields exist.
    o.setActive(false);
    // The wanted state is kept aside for activate(). Recording the object before anything can fail
    // also lets the caller destroy a half-built tree.
    built.add(o, node.value("active", true), topLevel);
    if (auto tag = node.find("tag"); tag != node.end()) {
        o.setTag(tag->get<std::string>());
    }
    if (auto p = node.find("position"); p != node.end()) {
        o.setLocalPosition({(*p)[0].get<float>(), (*p)[1].get<float>(),
                            p->size() == 3 ? (*p)[2].get<float>() : 0.0f});
    }
    if (auto s = node.find("scale"); s != node.end()) {
        o.transform().localScale = {(*s)[0].get<float>(), (*s)[1].get<float>()};
    }
    if (auto r = node.find("rotation"); r != node.end()) {
        o.transform().localRotation = r->get<float>();
    }
    if (auto comps = node.find("components"); comps != node.end()) {
        for (std::size_t i = 0; i < comps->size(); ++i) {
            std::string problem = factory.build(o, (*comps)[i]);
            if (!problem.empty()) {
                // The builder knows nothing of its place in the document, so the path is put in
                // front of its message here. Cleaning up is left to the caller, which owns
                // `built`.
                error = path + "/components/" + std::to_string(i) + ": " + problem;
                return nullptr;
            }
        }
    }
    if (auto ch = node.find("children"); ch != node.end()) {
        for (std::size_t i = 0; i < ch->size(); ++i) {
            if (!buildNode((*ch)[i], path + "/children/" + std::to_string(i), scene, factory, &o,
                           false, built, error)) {
                return nullptr;
            }
        }
    }
    return &o;
}

}  // namespace

// Nested objects get their flags first, while their top-level ancestor is still inactive, so no
// handler runs yet. Switching on a top-level object then wakes its finished tree in one walk,
// parents first. A nested object with "active": false stays off throughout.
void BuiltObjects::activate() {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (!it->topLevel) {
            it->object->setActive(it->active);
        }
    }
    for (const Entry& e : entries_) {
        if (e.topLevel) {
            e.object->setActive(e.active);
        }
    }
}

void BuiltObjects::destroy(Scene& scene) {
    // Destroying the top-level objects is enough, because the scene tears their children down with
    // them.
    for (const Entry& e : entries_) {
        if (e.topLevel) {
            scene.destroy(*e.object);
        }
    }
    // The pointers would dangle once the scene frees the objects at its next flush.
    entries_.clear();
}

// Entries are in build order, so the earliest of several objects with the same name is returned.
SceneObject* BuiltObjects::find(const std::string& name) const {
    for (const Entry& e : entries_) {
        if (e.object->name() == name) {
            return e.object;
        }
    }
    return nullptr;
}

std::string Template::validate() const {
    // The empty root path makes messages start at the top of the template, such as "/name: must be
    // a string".
    return checkNode(data_, "", 0, false);
}

SceneObject* Template::build(Scene& scene, const ComponentFactory& factory, SceneObject* parent,
                             BuiltObjects& built, std::string& error) const {
    if (std::string problem = validate(); !problem.empty()) {
        error = problem;
        return nullptr;
    }
    // A list of its own, so that a failure destroys what this call created and leaves earlier
    // entries in `built` alone.
    BuiltObjects mine;
    SceneObject* root = buildNode(data_, "", scene, factory, parent, true, mine, error);
    if (!root) {
        mine.destroy(scene);
        return nullptr;
    }
    for (const BuiltObjects::Entry& e : mine.entries()) {
        built.add(*e.object, e.active, e.topLevel);
    }
    return root;
}

SceneObject* Template::instantiate(Scene& scene, const ComponentFactory& factory,
                                   SceneObject* parent, std::string& error) const {
    BuiltObjects built;
    SceneObject* root = build(scene, factory, parent, built, error);
    if (root) {
        // If the root ends up active in the hierarchy, awake() and onEnable() have run by the time
        // the caller gets it, while start() waits for the scene's next runPendingStarts().
        built.activate();
    }
    return root;
}

std::string buildScene(const nlohmann::json& doc, Scene& scene, const ComponentFactory& factory,
                       BuiltObjects& built) {
    auto objects = doc.is_object() ? doc.find("objects") : doc.end();
    if (!doc.is_object() || objects == doc.end() || !objects->is_array()) {
        return "/objects: must be an array";
    }
    for (const auto& item : doc.items()) {
        if (item.key() != "objects") {
            return "/" + pointerToken(item.key()) + ": unknown key (a scene has objects)";
        }
    }
    BuiltObjects mine;
    for (std::size_t i = 0; i < objects->size(); ++i) {
        const nlohmann::json& node = (*objects)[i];
        const std::string path = "/objects/" + std::to_string(i);
        std::string problem = checkNode(node, path, 0, true);
        SceneObject* parent = nullptr;
        // The node may not be an object at this point; find() then returns end(), and testing
        // `problem` first keeps a "parent" of the wrong type from being read.
        if (auto p = node.find("parent"); problem.empty() && p != node.end()) {
            // Searches what this call has built so far, nested children included, but not other
            // objects in the scene. A parent must therefore come earlier in the list, which also
            // rules out cycles.
            parent = mine.find(p->get<std::string>());
            if (!parent) {
                problem = path + "/parent: no object \"" + p->get<std::string>() +
                          "\" is listed before it";
            }
        }
        if (problem.empty()) {
            // A problem while building is reported through `problem`.
            buildNode(node, path, scene, factory, parent, parent == nullptr, mine, problem);
        }
        if (!problem.empty()) {
            // One bad object undoes the whole scene, including the objects built before it.
            mine.destroy(scene);
            return problem;
        }
    }
    for (const BuiltObjects::Entry& e : mine.entries()) {
        built.add(*e.object, e.active, e.topLevel);
    }
    return {};
}

std::string buildSceneFile(const std::filesystem::path& file, Scene& scene,
                           const ComponentFactory& factory, BuiltObjects& built) {
    nlohmann::json doc;
    if (std::string problem = readJsonFile(file, doc); !problem.empty()) {
        return problem;
    }
    if (std::string problem = buildScene(doc, scene, factory, built); !problem.empty()) {
        // buildScene reports just a position inside the document, so the file name is added here.
        return file.string() + ": " + problem;
    }
    return {};
}

std::string readJsonFile(const std::filesystem::path& file, nlohmann::json& out) {
    std::string problem;
    const std::optional<std::string> text =
        readRegularTextFile(file, ReadCaps::CONTENT_JSON, problem);
    if (!text) {
        return problem.empty() ? file.string() + ": cannot be read" : problem;
    }
    // With exceptions switched off, a syntax error yields a discarded value, tested next, instead
    // of a throw.
    out = nlohmann::json::parse(*text, nullptr, false);
    if (out.is_discarded()) {
        return file.string() + ": not valid JSON";
    }
    return {};
}

std::string TemplateLibrary::loadFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        return folder.string() + ": not a folder";
    }
    std::vector<std::filesystem::path> files;
    // The error-code forms of the constructor and of increment() end the loop on failure rather
    // than throwing.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".json") {
            files.push_back(it->path());
        }
    }
    // Directory order is unspecified; sorting makes the load order, and so which of several bad
    // files is reported, repeatable.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        nlohmann::json data;
        if (std::string problem = readJsonFile(file, data); !problem.empty()) {
            return problem;
        }
        // The key is the path below the folder without its extension, with forward slashes on
        // every platform: "enemies/big.json" is found as "enemies/big".
        std::string key =
            std::filesystem::relative(file, folder).replace_extension().generic_string();
        Template t(key, std::move(data));
        if (std::string problem = t.validate(); !problem.empty()) {
            return file.string() + ": " + (problem.empty() ? "/" : problem);
        }
        add(std::move(t));
    }
    return {};
}

const Template* TemplateLibrary::find(const std::string& key) const {
    auto it = templates_.find(key);
    // An unknown key gives null. The template stays owned by the library, so callers must not
    // delete it.
    return it == templates_.end() ? nullptr : it->second.get();
}

}  // namespace mr::engine
