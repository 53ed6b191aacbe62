#include "engine/scene/Template.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/storage/SafeRead.h"

namespace mr::engine {

namespace {

constexpr int kMaxDepth = 32;

std::string checkNode(const nlohmann::json& node, const std::string& path, int depth) {
    if (depth > kMaxDepth) {
        return path + ": nested too deeply";
    }
    if (!node.is_object()) {
        return path + ": must be an object";
    }
    auto name = node.find("name");
    if (name == node.end() || !name->is_string()) {
        return path + "/name: must be a string";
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
            std::string problem =
                checkNode((*ch)[i], path + "/children/" + std::to_string(i), depth + 1);
            if (!problem.empty()) {
                return problem;
            }
        }
    }
    return {};
}

struct Built {
    SceneObject* object;
    bool active;
};

SceneObject* build(const nlohmann::json& node, const std::string& path, Scene& scene,
                   const ComponentFactory& factory, SceneObject* parent, std::vector<Built>& built,
                   std::string& error) {
    SceneObject& o = scene.createObject(node["name"].get<std::string>(), parent);
    o.setActive(false);
    built.push_back({&o, node.value("active", true)});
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
                error = path + "/components/" + std::to_string(i) + ": " + problem;
                return nullptr;
            }
        }
    }
    if (auto ch = node.find("children"); ch != node.end()) {
        for (std::size_t i = 0; i < ch->size(); ++i) {
            if (!build((*ch)[i], path + "/children/" + std::to_string(i), scene, factory, &o, built,
                       error)) {
                return nullptr;
            }
        }
    }
    return &o;
}

}  // namespace

std::string Template::validate() const {
    return checkNode(data_, "", 0);
}

SceneObject* Template::instantiate(Scene& scene, const ComponentFactory& factory,
                                   SceneObject* parent, std::string& error) const {
    if (std::string problem = validate(); !problem.empty()) {
        error = problem;
        return nullptr;
    }
    std::vector<Built> built;
    SceneObject* root = build(data_, "", scene, factory, parent, built, error);
    if (!root) {
        if (!built.empty()) {
            scene.destroy(*built.front().object);
        }
        return nullptr;
    }
    // Activate children before the root, so the whole tree wakes when the root does.
    for (auto it = built.rbegin(); it != built.rend(); ++it) {
        it->object->setActive(it->active);
    }
    return root;
}

std::string readJsonFile(const std::filesystem::path& file, nlohmann::json& out) {
    std::string problem;
    const std::optional<std::string> text =
        readRegularTextFile(file, ReadCaps::CONTENT_JSON, problem);
    if (!text) {
        return problem.empty() ? file.string() + ": cannot be read" : problem;
    }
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
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".json") {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        nlohmann::json data;
        if (std::string problem = readJsonFile(file, data); !problem.empty()) {
            return problem;
        }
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
    return it == templates_.end() ? nullptr : it->second.get();
}

}  // namespace mr::engine
