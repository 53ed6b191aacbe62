#pragma once

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "engine/scene/Template.h"
#include "game/core/Singleton.h"
#include "game/objects/MRParticleId.h"
#include "game/world/TemplateFolder.h"

namespace mr {

class MRParticle;

// A particle template of an id.
struct ParticleGOPool {
    MRParticleId id = MRParticleId::NOT_ASSIGNED;
    std::string resourcesPath;
};

// The contents of the particle data file (content/particles.json):
//   {"pools": [{"id", "resourcesPath"}], "preload": [{"resourcesPath", "count"}]}
struct ParticleDataFile {
    std::vector<ParticleGOPool> pools;
    std::vector<std::pair<std::string, int>> preload;
};
// Empty on success, else "JSON path: problem".
std::string parseParticleDataFile(const nlohmann::json& doc, ParticleDataFile& out);

// The pool of particle effects: free instances per id (stacks), and the live ones in
// hand-out order. Live particles expire on their own lifetime; a game reset returns all.
class ParticlePoolManager : public Singleton<ParticlePoolManager> {
  public:
    explicit ParticlePoolManager(Game& game);

    void readFields(engine::FieldReader& fields);

    // The last free instance of `id`, or a new one from its template; null when neither.
    MRParticle* spawn(MRParticleId id);
    void store(MRParticle& particle);
    void poolReset(bool fullreset);
    void removeBubbles();
    void clearPools();
    // A particle instance is going away: its entries become empty.
    void forget(MRParticle& particle);

    // Start-up sizing: the lifetime of `id`'s effect in seconds (0 without a template), and
    // free instances made until `count` wait in its list, with room in the lists for all of
    // them live at once. Returns how many were made.
    float lifetime(MRParticleId id);
    int reserve(MRParticleId id, int count);

    const std::vector<MRParticle*>& activePool() const { return _activePool; }
    std::size_t freeCount(MRParticleId id) const;
    const TemplateFolder& templates() const { return _templates; }
    const std::string& resourcesPath(MRParticleId id) const;

    std::vector<ParticleGOPool> Pools;
    std::vector<MRParticle*> inactivePool;
    engine::SceneObject* root = nullptr;
    std::string dataFile = "particles.json";
    std::string templatesFolder = "templates/particles";

  protected:
    void onAwake() override;
    void start() override;
    void onDisable() override;

  private:
    static int slot(MRParticleId id);
    void updateParticles();
    void parkUnderRoot(MRParticle& particle);
    MRParticle* build(MRParticleId id);

    std::array<std::vector<MRParticle*>, MRPARTICLE_POOL_SLOTS> _poolDict;
    std::array<std::string, MRPARTICLE_POOL_SLOTS> _resourcesPathDict;
    std::vector<MRParticle*> _activePool;
    std::vector<std::pair<std::string, int>> _preload;
    TemplateFolder _templates;
    engine::Subscription _resetToken;
    engine::Subscription _updateToken;
};

}  // namespace mr
