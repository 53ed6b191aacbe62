/*
 * Simulates short-lived particles in world space and draws them as sprites or plain squares.
 * restart() resets the clock and emits the burst, then each advance() moves and retires the living
 * particles before adding new ones. Drawing and bounds only read the particle list. Stopping ends
 * emission but leaves living particles to finish their flight as long as advance() is still
 * called.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Rng.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"

namespace mr::engine {

void ParticleEmitter::onEnable() {
    Renderable::onEnable();
    if (settings.playOnEnable) {
        restart();
    }
}

void ParticleEmitter::restart() {
    const auto capacity = static_cast<std::size_t>(std::max(0, settings.maxParticles));
    // Reserving up front avoids reallocation while emitting, and a restart with the same limit
    // reuses the storage.
    if (particles_.capacity() < capacity) {
        particles_.reserve(capacity);
    }
    particles_.clear();
    time_ = 0.0f;
    emitDebt_ = 0.0f;
    emitting_ = true;
    emit(settings.burst);
}

// Particles copy the object's position at birth and do not follow it afterwards. Once maxParticles
// are alive the rest of the request is dropped, not postponed.
void ParticleEmitter::emit(int count) {
    const Vec3 origin = gameObject().position();
    for (int i = 0; i < count; ++i) {
        if (static_cast<int>(particles_.size()) >= settings.maxParticles) {
            return;
        }
        const float deg = settings.directionDegrees +
                          rng_->range(-settings.spreadDegrees, settings.spreadDegrees);
        const float speed = rng_->range(settings.speedMin, settings.speedMax);
        const float rad = deg * 3.14159265358979f / 180.0f;
        particles_.push_back({origin.xy(), {std::cos(rad) * speed, std::sin(rad) * speed}, 0.0f});
    }
}

void ParticleEmitter::advance(float dt) {
    if (dt <= 0.0f) {
        return;
    }
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so this step's gravity already affects the movement.
        p.velocity += settings.gravity * dt;
        p.position += p.velocity * dt;
    }
    const float life = settings.lifetime;
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [life](const Particle& p) { return p.age >= life; }),
                     particles_.end());
    if (!emitting_) {
        return;
    }
    time_ += dt;
    float emitTime = dt;
    if (!settings.looping && time_ >= settings.duration) {
        // Only the part of the step before the end emits: with duration 1, a step of 0.25 from
        // time 0.9 counts 0.1 seconds.
        emitTime = std::max(0.0f, dt - (time_ - settings.duration));
        emitting_ = false;
    }
    // The fraction of a particle is carried over, so low rates work at short steps: at rate 10 and
    // dt 0.0625 the debt is 0.625, then 1.25, which emits one and keeps 0.25.
    emitDebt_ += emitTime * std::max(0.0f, settings.rate);
    const int whole = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(whole);
    emit(whole);
}

bool ParticleEmitter::worldBounds(Rect& out) const {
    if (particles_.empty()) {
        return false;
    }
    float minX = particles_.front().position.x;
    float maxX = minX;
    float minY = particles_.front().position.y;
    float maxY = minY;
    for (const Particle& p : particles_) {
        minX = std::min(minX, p.position.x);
        maxX = std::max(maxX, p.position.x);
        minY = std::min(minY, p.position.y);
        maxY = std::max(maxY, p.position.y);
    }
    // A particle's size lies between these two, and its square reaches half a size from the
    // centre, so this margin covers it.
    const float pad = std::max(settings.startSize, settings.endSize);
    out = {minX - pad, minY - pad, maxX - minX + 2.0f * pad, maxY - minY + 2.0f * pad};
    return true;
}

void ParticleEmitter::draw(Renderer& renderer, const Camera2D& camera) const {
    // A lifetime of zero would divide by zero below.
    const float life = settings.lifetime > 0.0f ? settings.lifetime : 1.0f;
    for (const Particle& p : particles_) {
        const float t = clamp01(p.age / life);
        const float size = lerp(settings.startSize, settings.endSize, t);
        Color c = settings.color;
        if (settings.fadeOut) {
            // Alpha falls linearly with age: 200 at a quarter of the life becomes 150.
            c.a = static_cast<unsigned char>(static_cast<float>(c.a) * (1.0f - t));
        }
        const Rect box{p.position.x - 0.5f * size, p.position.y - 0.5f * size, size, size};
        if (sprite == nullptr) {
            renderer.fillRect(camera.worldToScreen(box), c);
            continue;
        }
        SpriteDraw d;
        d.texture = sprite->texture;
        d.source = sprite->source;
        d.destination = camera.worldToScreen(box);
        d.tint = c;
        renderer.drawSprite(d);
    }
}

}  // namespace mr::engine
