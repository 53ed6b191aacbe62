#include "engine/platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/storage/SafeRead.h"

namespace mr::engine {

namespace {

constexpr int kMinTextSize = 4;
constexpr int kMaxTextSize = 512;

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::string fontPath, Log& log)
    : renderer_(renderer), log_(&log), fontPath_(std::move(fontPath)) {
    textures_.reserve(64);
    texts_.reserve(kTextCacheEntries);
    fonts_.reserve(8);
    SDL_GetRendererOutputSize(renderer_, &outputWidth_, &outputHeight_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (TTF_Init() != 0) {
        log_->line(std::string("Text is off: SDL_ttf cannot start: ") + TTF_GetError());
    } else {
        ttfReady_ = true;
    }
}

SdlRenderer::~SdlRenderer() {
    for (TextEntry& e : texts_) {
        SDL_DestroyTexture(e.texture);
    }
    for (FontEntry& f : fonts_) {
        TTF_CloseFont(f.font);
    }
    for (SDL_Texture* t : textures_) {
        if (t != nullptr) {
            SDL_DestroyTexture(t);
        }
    }
    if (ttfReady_) {
        TTF_Quit();
    }
}

void SdlRenderer::setOutputSize(int width, int height) {
    outputWidth_ = width;
    outputHeight_ = height;
}

void SdlRenderer::beginFrame(Color clear) {
    calls_ = 0;
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::fillRect(const Rect& pixels, Color color) {
    ++calls_;
    const SDL_FRect r{pixels.x, static_cast<float>(outputHeight_) - pixels.y - pixels.h, pixels.w,
                      pixels.h};
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer_, &r);
}

void SdlRenderer::drawSprite(const SpriteDraw& sprite) {
    ++calls_;
    SDL_Texture* tex = texture(sprite.texture);
    if (tex == nullptr) {
        return;
    }
    SDL_SetTextureColorMod(tex, sprite.tint.r, sprite.tint.g, sprite.tint.b);
    SDL_SetTextureAlphaMod(tex, sprite.tint.a);
    const SDL_Rect src{static_cast<int>(sprite.source.x), static_cast<int>(sprite.source.y),
                       static_cast<int>(sprite.source.w), static_cast<int>(sprite.source.h)};
    const Rect& d = sprite.destination;
    const SDL_FRect dst{d.x, static_cast<float>(outputHeight_) - d.y - d.h, d.w, d.h};
    const bool wholeTexture = sprite.source.w <= 0.0f || sprite.source.h <= 0.0f;
    // SDL's angle turns clockwise on the screen, ours counter-clockwise.
    SDL_RenderCopyExF(renderer_, tex, wholeTexture ? nullptr : &src, &dst,
                      -static_cast<double>(sprite.rotationDegrees), nullptr,
                      sprite.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

void SdlRenderer::endFrame() {
    lastCalls_ = calls_;
    SDL_RenderPresent(renderer_);
}

TextureId SdlRenderer::addTexture(SDL_Texture* tex) {
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    textures_.push_back(tex);
    return static_cast<TextureId>(textures_.size() - 1);
}

SDL_Texture* SdlRenderer::texture(TextureId id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= textures_.size()) {
        return nullptr;
    }
    return textures_[static_cast<std::size_t>(id)];
}

TextureId SdlRenderer::loadTexture(const std::string& path) {
    std::string problem;
    const auto bytes = readRegularFile(path, ReadCaps::MEDIA, problem);
    if (!bytes) {
        log_->line("Cannot load image " + problem);
        return kNoTexture;
    }
    SDL_Surface* surface =
        IMG_Load_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
    if (surface == nullptr) {
        log_->line("Cannot load image " + path + ": " + IMG_GetError());
        return kNoTexture;
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (tex == nullptr) {
        log_->line("Cannot make a texture of " + path + ": " + SDL_GetError());
        return kNoTexture;
    }
    return addTexture(tex);
}

TextureId SdlRenderer::createTexture(int width, int height, const std::uint32_t* rgba) {
    if (width <= 0 || height <= 0 || rgba == nullptr) {
        log_->line("Cannot create a texture of " + std::to_string(width) + "x" +
                   std::to_string(height));
        return kNoTexture;
    }
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                         SDL_TEXTUREACCESS_STATIC, width, height);
    if (tex == nullptr) {
        log_->line(std::string("Cannot create a texture: ") + SDL_GetError());
        return kNoTexture;
    }
    SDL_UpdateTexture(tex, nullptr, rgba, width * 4);
    return addTexture(tex);
}

Vec2 SdlRenderer::textureSize(TextureId id) const {
    SDL_Texture* tex = texture(id);
    int w = 0;
    int h = 0;
    if (tex == nullptr || SDL_QueryTexture(tex, nullptr, nullptr, &w, &h) != 0) {
        return {};
    }
    return {static_cast<float>(w), static_cast<float>(h)};
}

TTF_Font* SdlRenderer::font(int pixelSize) const {
    if (!ttfReady_ || fontFailed_) {
        return nullptr;
    }
    for (const FontEntry& f : fonts_) {
        if (f.size == pixelSize) {
            return f.font;
        }
    }
    if (fontBytes_.empty()) {
        std::string problem;
        auto bytes = readRegularFile(fontPath_, ReadCaps::MEDIA, problem);
        if (!bytes || bytes->empty()) {
            log_->line("Cannot open font " + (bytes ? fontPath_ + ": empty" : problem));
            fontFailed_ = true;
            return nullptr;
        }
        fontBytes_ = std::move(*bytes);
    }
    TTF_Font* f = TTF_OpenFontRW(
        SDL_RWFromConstMem(fontBytes_.data(), static_cast<int>(fontBytes_.size())), 1, pixelSize);
    if (f == nullptr) {
        // Logged once: without its font the game still runs, without text.
        log_->line("Cannot open font " + fontPath_ + ": " + TTF_GetError());
        fontFailed_ = true;
        return nullptr;
    }
    fonts_.push_back({pixelSize, f});
    return f;
}

const SdlRenderer::TextEntry* SdlRenderer::text(const std::string& utf8, int pixelSize) {
    ++useCounter_;
    TextEntry* oldest = nullptr;
    for (TextEntry& e : texts_) {
        if (e.size == pixelSize && e.text == utf8) {
            e.lastUsed = useCounter_;
            return &e;
        }
        if (oldest == nullptr || e.lastUsed < oldest->lastUsed) {
            oldest = &e;
        }
    }
    TTF_Font* f = font(pixelSize);
    if (f == nullptr) {
        return nullptr;
    }
    SDL_Surface* surface = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) {
        return nullptr;
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
    const int w = surface->w;
    const int h = surface->h;
    SDL_FreeSurface(surface);
    if (tex == nullptr) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    ++textMisses_;
    TextEntry* slot = nullptr;
    if (texts_.size() < kTextCacheEntries) {
        slot = &texts_.emplace_back();
    } else {
        slot = oldest;
        SDL_DestroyTexture(slot->texture);
    }
    slot->text = utf8;
    slot->size = pixelSize;
    slot->texture = tex;
    slot->width = w;
    slot->height = h;
    slot->lastUsed = useCounter_;
    return slot;
}

void SdlRenderer::drawText(const std::string& utf8, Vec2 pos, int pixelSize, Color color) {
    if (utf8.empty() || pixelSize < kMinTextSize || pixelSize > kMaxTextSize) {
        return;
    }
    const TextEntry* e = text(utf8, pixelSize);
    if (e == nullptr) {
        return;
    }
    ++calls_;
    SDL_SetTextureColorMod(e->texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(e->texture, color.a);
    const SDL_FRect dst{pos.x, static_cast<float>(outputHeight_) - pos.y - e->height,
                        static_cast<float>(e->width), static_cast<float>(e->height)};
    SDL_RenderCopyF(renderer_, e->texture, nullptr, &dst);
}

Vec2 SdlRenderer::measureText(const std::string& utf8, int pixelSize) const {
    if (pixelSize < kMinTextSize || pixelSize > kMaxTextSize) {
        return {};
    }
    for (const TextEntry& e : texts_) {
        if (e.size == pixelSize && e.text == utf8) {
            return {static_cast<float>(e.width), static_cast<float>(e.height)};
        }
    }
    TTF_Font* f = font(pixelSize);
    int w = 0;
    int h = 0;
    if (f == nullptr || TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) {
        return Renderer::measureText(utf8, pixelSize);
    }
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Interface drawing ------------------------------------------------------------------

void SdlRenderer::drawGeometry(TextureId id, const Vertex* vertices, int count) {
    if (vertices == nullptr || count < 3) {
        return;
    }
    count -= count % 3;
    ++calls_;
    SDL_Texture* tex = id == kNoTexture ? nullptr : texture(id);
    if (id != kNoTexture && tex == nullptr) {
        return;
    }
    if (geometry_.size() < static_cast<std::size_t>(count)) {
        geometry_.resize(static_cast<std::size_t>(count));
    }
    const float height = static_cast<float>(outputHeight_);
    for (int i = 0; i < count; ++i) {
        const Vertex& v = vertices[i];
        geometry_[static_cast<std::size_t>(i)] = SDL_Vertex{
            SDL_FPoint{v.position.x, height - v.position.y},
            SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a}, SDL_FPoint{v.uv.x, v.uv.y}};
    }
    if (tex != nullptr) {
        // The vertices carry the tint; drawSprite's last modulation must not add to it.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    SDL_RenderGeometry(renderer_, tex, geometry_.data(), count, nullptr, 0);
}

void SdlRenderer::setClip(const Rect* pixels) {
    if (pixels == nullptr) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const int x = static_cast<int>(std::lround(pixels->x));
    const int top =
        static_cast<int>(std::lround(static_cast<float>(outputHeight_) - pixels->top()));
    const int w = static_cast<int>(std::lround(pixels->w));
    const int h = static_cast<int>(std::lround(pixels->h));
    // SDL takes an empty rectangle as no clip at all; an empty clip shows nothing.
    const SDL_Rect r = w > 0 && h > 0 ? SDL_Rect{x, top, w, h} : SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::updateTexture(TextureId id, int x, int y, int width, int height,
                                const std::uint32_t* rgba) {
    SDL_Texture* tex = texture(id);
    int tw = 0;
    int th = 0;
    if (tex == nullptr || rgba == nullptr || width <= 0 || height <= 0 ||
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th) != 0 || x < 0 || y < 0 ||
        x > tw - width || y > th - height) {
        return;
    }
    const SDL_Rect r{x, y, width, height};
    SDL_UpdateTexture(tex, &r, rgba, width * 4);
}

}  // namespace mr::engine
