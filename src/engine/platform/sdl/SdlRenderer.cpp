/*
 * Draws the game's frames through an SDL renderer: rectangles, sprites, triangles and text, with
 * images, fonts and rendered strings kept for reuse. Callers give positions in output pixels with
 * the origin at the bottom left, and each drawing method turns them into SDL's top-left
 * coordinates using outputHeight_. Drawing goes between beginFrame, which binds and clears the
 * target, and endFrame, which answers picture requests, adds the note and presents. When the
 * picture is smaller than the window, the frame is drawn into a texture that endFrame stretches
 * over the window. Text takes two paths: whole strings become cached textures for drawText, while
 * rasterizeGlyph hands out single glyphs as coverage bytes.
 */
#include "engine/platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/ImageScale.h"
#include "engine/storage/SafeRead.h"

namespace mr::engine {

namespace {

// Text sizes outside this range draw nothing and open no font. The check matters because an opened
// size stays open until the renderer is destroyed.
constexpr int kMinTextSize = 4;
constexpr int kMaxTextSize = 512;

}  // namespace

// The SDL renderer is borrowed: the destructor leaves it alone. If SDL_ttf does not start,
// ttfReady_ stays false, font() and glyphFont() return nullptr, and the rest of the drawing goes
// on without text.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::string fontPath, Log& log)
    : renderer_(renderer), log_(&log), fontPath_(std::move(fontPath)) {
    textures_.reserve(64);
    texts_.reserve(kTextCacheEntries);
    fonts_.reserve(8);
    SDL_GetRendererOutputSize(renderer_, &outputWidth_, &outputHeight_);
    // Covers fillRect and untextured triangles. Textures have a blend mode of their own, set in
    // addTexture and text().
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (TTF_Init() != 0) {
        log_->line(std::string("Text is off: SDL_ttf cannot start: ") + TTF_GetError());
    } else {
        ttfReady_ = true;
    }
}

// Must run while the SDL renderer still exists, since the textures belong to it. Fonts are closed
// before TTF_Quit, and also before the members holding their file bytes go away, because an open
// font still reads from those bytes.
SdlRenderer::~SdlRenderer() {
    if (picture_ != nullptr) {
        SDL_DestroyTexture(picture_);
    }
    for (TextEntry& e : texts_) {
        SDL_DestroyTexture(e.texture);
    }
    for (FontEntry& f : fonts_) {
        TTF_CloseFont(f.font);
    }
    for (GlyphFont& f : glyphFonts_) {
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

// Chooses between drawing straight to the window and drawing a smaller picture that is scaled up.
// With a 2560x1440 output, 1280x720 is scaled; 2560x1440 is the same size and is not; 3000x1000 is
// wider than the output and is not; 0x0 is not either. Call it between frames: the texture for a
// new size is made by the next beginFrame, and outputHeight_ is what every y is flipped with.
void SdlRenderer::setPictureSize(int width, int height, int outputWidth, int outputHeight) {
    windowOutputWidth_ = outputWidth;
    windowOutputHeight_ = outputHeight;
    pictureScaled_ = width > 0 && height > 0 && width <= outputWidth && height <= outputHeight &&
                     (width != outputWidth || height != outputHeight);
    if (pictureScaled_) {
        setOutputSize(width, height);
    } else {
        setOutputSize(outputWidth, outputHeight);
    }
}

// Prepares the target and wipes it. The picture texture is made here, when first needed or when
// its size no longer matches, so a run of setPictureSize calls costs one texture at most.
void SdlRenderer::beginFrame(Color clear) {
    calls_ = 0;
    if (pictureScaled_ && (picture_ == nullptr || pictureTextureWidth_ != outputWidth_ ||
                           pictureTextureHeight_ != outputHeight_)) {
        if (picture_ != nullptr) {
            SDL_DestroyTexture(picture_);
        }
        picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                     outputWidth_, outputHeight_);
        if (picture_ == nullptr) {
            log_->line(std::string("The picture is drawn at the window's size: no texture of ") +
                       std::to_string(outputWidth_) + "x" + std::to_string(outputHeight_) + ": " +
                       SDL_GetError());
            // Without the texture the frame goes straight to the window, and the output size must
            // follow, or positions would be flipped with the wrong height. This holds until
            // setPictureSize is called again.
            pictureScaled_ = false;
            setOutputSize(windowOutputWidth_, windowOutputHeight_);
        } else {
            SDL_SetTextureScaleMode(picture_, SDL_ScaleModeLinear);
            pictureTextureWidth_ = outputWidth_;
            pictureTextureHeight_ = outputHeight_;
        }
    }
    // The target is bound first because the clip belongs to the target. Dropping the clip
    // afterwards keeps a rectangle left by the last setClip from cutting into this frame.
    SDL_SetRenderTarget(renderer_, pictureScaled_ ? picture_ : nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

// The y flip takes off the height too, because SDL wants the top edge and the caller gives the
// bottom one. In a 720 high output, a rectangle at y 100 with height 50 starts at 720 - 100 - 50 =
// 570.
void SdlRenderer::fillRect(const Rect& pixels, Color color) {
    ++calls_;
    const SDL_FRect r{pixels.x, static_cast<float>(outputHeight_) - pixels.y - pixels.h, pixels.w,
                      pixels.h};
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer_, &r);
}

// The source rectangle is in texture pixels counted from the top left, so it is not flipped, and
// its fractions are cut off. A source with no width or no height means the whole texture. With no
// pivot given, SDL turns the sprite around the middle of its destination. An unknown texture id
// draws nothing.
void SdlRenderer::drawSprite(const SpriteDraw& sprite) {
    ++calls_;
    SDL_Texture* tex = texture(sprite.texture);
    if (tex == nullptr) {
        return;
    }
    // Modulation stays on the texture after the draw, so it is set for every sprite, even a white
    // one.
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

// The order matters. Both pictures are read while the frame's own target is still bound and before
// the note is drawn over it; the note then goes into that same target, so it is scaled along with
// the picture.
void SdlRenderer::endFrame() {
    // Saved before drawNote, whose own draws would otherwise add to the game's count.
    lastCalls_ = calls_;
    if (captureRequested_) {
        capture();  // the frame as the game drew it, without the note
    }
    if (frameImageDone_) {
        captureFrameImage();
    }
    if (noteOpacity_ > 0.0f && !note_.empty()) {
        drawNote();
    }
    if (pictureScaled_) {
        // The picture, scaled up to the whole window.
        SDL_SetRenderTarget(renderer_, nullptr);
        // SDL brings back the window's own clip when the target returns to the window, so it is
        // dropped after the switch.
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
}

// Nothing is read yet: the next endFrame writes the PNG, and takeCaptureResult then reports it. A
// second request before that replaces the path.
void SdlRenderer::requestCapture(std::string path) {
    capturePath_ = std::move(path);
    captureRequested_ = true;
}

// Hands out each result once; further calls return false until another capture has finished. An
// empty problem in the result means that the file was written.
bool SdlRenderer::takeCaptureResult(CaptureResult& out) {
    if (!captureDone_) {
        return false;
    }
    captureDone_ = false;
    out = captureResult_;
    return true;
}

// Returns false, and never calls done, for an empty size or an empty callback. Otherwise done is
// called from a later endFrame, with an empty vector if no PNG could be made.
bool SdlRenderer::requestFrameImage(int maxWidth, int maxHeight, FrameImageCallback done) {
    if (maxWidth <= 0 || maxHeight <= 0 || !done) {
        return false;
    }
    frameImageMaxWidth_ = maxWidth;
    frameImageMaxHeight_ = maxHeight;
    frameImageDone_ = std::move(done);
    return true;
}

// Reads whichever target is bound, so in scaled mode it has to run before endFrame goes back to
// the window. On success the caller owns the surface and must free it; on failure the surface is
// nullptr and problem says why.
bool SdlRenderer::readPixels(SDL_Surface*& surface, std::string& problem) {
    surface = nullptr;
    int w = 0;
    int h = 0;
    if (pictureScaled_) {
        w = outputWidth_;  // the picture's own texture is the render target
        h = outputHeight_;
    } else if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        problem = std::string("no picture to save: ") + SDL_GetError();
        return false;
    }
    // A format without alpha, so the saved picture is opaque whatever alpha the frame left behind.
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (surface == nullptr) {
        problem = std::string("no memory for the picture: ") + SDL_GetError();
        return false;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, surface->pixels,
                             surface->pitch) != 0) {
        problem = std::string("cannot read the window's pixels: ") + SDL_GetError();
        SDL_FreeSurface(surface);
        surface = nullptr;
        return false;
    }
    return true;
}

void SdlRenderer::capture() {
    captureRequested_ = false;
    // Set before the work is tried, so that a failure also reaches takeCaptureResult, with its
    // problem filled in.
    captureDone_ = true;
    captureResult_ = {capturePath_, {}};
    SDL_Surface* surface = nullptr;
    if (!readPixels(surface, captureResult_.problem)) {
        return;
    }
    if (IMG_SavePNG(surface, capturePath_.c_str()) != 0) {
        captureResult_.problem =
            std::string("cannot write ") + capturePath_ + ": " + IMG_GetError();
    }
    SDL_FreeSurface(surface);
}

// Reads the frame, shrinks it to the requested limits and encodes it as a PNG in memory. Every
// path ends in the call to done, so the asker gets an answer even when a step fails.
void SdlRenderer::captureFrameImage() {
    // Taken first: the answer may ask for another picture.
    FrameImageCallback done = std::move(frameImageDone_);
    frameImageDone_ = nullptr;
    std::vector<std::uint8_t> png;
    std::string problem;
    SDL_Surface* frame = nullptr;
    if (readPixels(frame, problem)) {
        const ImageSize size =
            fitWithin(frame->w, frame->h, frameImageMaxWidth_, frameImageMaxHeight_);
        // The frame's pitch is passed because SDL pads rows to four bytes: 101 pixels take 303
        // bytes but a pitch of 304. The result is packed without padding, hence the pitch of width
        // * 3 below. The scaled surface borrows these bytes, so they must outlive it.
        std::vector<std::uint8_t> small =
            scaleDownRgb(static_cast<const std::uint8_t*>(frame->pixels), frame->w, frame->h,
                         frame->pitch, size.width, size.height);
        SDL_FreeSurface(frame);
        SDL_Surface* scaled = small.empty() ? nullptr
                                            : SDL_CreateRGBSurfaceWithFormatFrom(
                                                  small.data(), size.width, size.height, 24,
                                                  size.width * 3, SDL_PIXELFORMAT_RGB24);
        if (scaled == nullptr) {
            problem = std::string("cannot scale the picture: ") + SDL_GetError();
        } else {
            // Room for the file: the pixels as they are, the filter bytes and the headers.
            std::vector<std::uint8_t> buffer(small.size() + small.size() / 8 +
                                             static_cast<std::size_t>(size.height) + 4096);
            SDL_RWops* out = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
            // The 0 keeps the stream open after saving, because its position is the length of the
            // file and is read next.
            if (out != nullptr && IMG_SavePNG_RW(scaled, out, 0) == 0) {
                const Sint64 length = SDL_RWtell(out);
                if (length > 0 && static_cast<std::size_t>(length) <= buffer.size()) {
                    buffer.resize(static_cast<std::size_t>(length));
                    png = std::move(buffer);
                } else {
                    problem = "the picture did not fit its buffer";
                }
            } else {
                problem = std::string("cannot encode the picture: ") + IMG_GetError();
            }
            if (out != nullptr) {
                SDL_RWclose(out);
            }
            SDL_FreeSurface(scaled);
        }
    }
    if (png.empty()) {
        log_->line("No picture of the frame: " + problem);
    }
    done(std::move(png));
}

void SdlRenderer::setNoteOpacity(float opacity) {
    noteOpacity_ = std::clamp(opacity, 0.0f, 1.0f);
}

void SdlRenderer::drawNote() {
    // A dark strip across the top with the note in white, scaled with the window.
    SDL_RenderSetClipRect(renderer_, nullptr);
    // One 32nd of the picture's height: 720 gives 22, while 100 gives 3 and is raised to 4, since
    // smaller text would not be drawn.
    const int size = outputHeight_ / 32 < kMinTextSize ? kMinTextSize : outputHeight_ / 32;
    const Vec2 box = measureText(note_, size);
    const float pad = static_cast<float>(size) * 0.5f;
    const auto alpha = static_cast<unsigned char>(noteOpacity_ * 255.0f);
    // The strip hangs from the top edge. With size 22 the pad is 11; if the text is 26 high in a
    // 720 high picture, the strip is 48 high, its bottom lies at 672 and the text at 683.
    const Rect strip{0.0f, static_cast<float>(outputHeight_) - box.y - 2.0f * pad,
                     static_cast<float>(outputWidth_), box.y + 2.0f * pad};
    // The strip stays see-through even at full opacity: its alpha is 170 at 1.0 and 85 at 0.5, and
    // it fades together with the text.
    fillRect(strip, {0, 0, 0, static_cast<unsigned char>(noteOpacity_ * 170.0f)});
    drawText(note_, {pad, strip.y + pad}, size, {255, 255, 255, alpha});
}

// Takes ownership; the destructor frees the texture. The id is its index in textures_, so entries
// must not be removed or moved while ids are in use.
TextureId SdlRenderer::addTexture(SDL_Texture* tex) {
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    textures_.push_back(tex);
    return static_cast<TextureId>(textures_.size() - 1);
}

// The range check for ids: the drawing, measuring and updating methods rely on nullptr here for an
// id that names no texture.
SDL_Texture* SdlRenderer::texture(TextureId id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= textures_.size()) {
        return nullptr;
    }
    return textures_[static_cast<std::size_t>(id)];
}

// The file is read whole, under the MEDIA cap, and decoded from memory. The bytes must live until
// the decoding is done, as the stream only points at them; the final 1 makes SDL_image close the
// stream. A failure is logged and gives kNoTexture.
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

// The pixels are bytes in the order red, green, blue, alpha, in rows with no padding, top row
// first. They are uploaded before the call returns, so the caller may free them afterwards.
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

// Opens one font per size and keeps it. The file is read once and shared by all sizes. The first
// failure sets fontFailed_, which stops later attempts and repeated log lines, even for sizes
// already open; strings already in the text cache can still be drawn.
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
    // SDL does not copy the memory, and SDL_ttf goes on reading it while the font is open, so
    // fontBytes_ must not change after this.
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

// Looks up a rendered string by text and size, or renders it and replaces the least recently used
// entry once the cache is full. Strings are rendered in white and tinted when drawn, so one entry
// serves every color. Use the returned pointer before the next call, which may give the entry to
// another string.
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
    // The old texture is given up after the new one exists, so a string that fails to render costs
    // the cache nothing.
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

// The position is the bottom left corner of the text box, not the baseline. In a 720 high output,
// text 26 high at y 100 is copied to 720 - 100 - 26 = 594.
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

// Tries the cached textures first, whose size is exactly what drawText uses, then the font, then
// the base class when there is no font. It renders nothing and does not renew an entry's lastUsed,
// so measuring a string does not keep it in the cache.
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
    // Three vertices make one triangle and a leftover is dropped: 8 vertices draw 2 triangles from
    // the first 6.
    count -= count % 3;
    ++calls_;
    // kNoTexture asks for plain colored triangles, while an id that names no texture draws
    // nothing.
    SDL_Texture* tex = id == kNoTexture ? nullptr : texture(id);
    if (id != kNoTexture && tex == nullptr) {
        return;
    }
    // The buffer grows and never shrinks, so frames of similar size allocate nothing. Entries past
    // count are left from earlier calls, which is why count and not the buffer's size goes to SDL.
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

// nullptr removes the clip. The rectangle is rounded to whole pixels and its top edge flipped:
// with top() at 700 in a 720 high output it starts at row 20. The clip stays for the draws that
// follow until it is changed or the frame begins anew.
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

// Replaces part of a texture, with x and y counted from its top left. The pixels are laid out as
// in createTexture. A part that does not fit whole is ignored, not cut: in a texture 256 wide, a
// part 16 wide may start at x 240 at most.
void SdlRenderer::updateTexture(TextureId id, int x, int y, int width, int height,
                                const std::uint32_t* rgba) {
    SDL_Texture* tex = texture(id);
    int tw = 0;
    int th = 0;
    // The limits are written as subtractions because x + width could overflow for a huge x.
    if (tex == nullptr || rgba == nullptr || width <= 0 || height <= 0 ||
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th) != 0 || x < 0 || y < 0 ||
        x > tw - width || y > th - height) {
        return;
    }
    const SDL_Rect r{x, y, width, height};
    SDL_UpdateTexture(tex, &r, rgba, width * 4);
}

// The interface's glyphs.

TTF_Font* SdlRenderer::glyphFont(const std::string& path, int pixelSize) const {
    if (!ttfReady_ || pixelSize < kMinTextSize || pixelSize > kMaxTextSize) {
        return nullptr;
    }
    for (const GlyphFont& f : glyphFonts_) {
        if (f.size == pixelSize && f.file->path == path) {
            return f.font;
        }
    }
    GlyphFontFile* file = nullptr;
    for (const auto& candidate : glyphFiles_) {
        if (candidate->path == path) {
            file = candidate.get();
        }
    }
    if (file == nullptr) {
        // Held by pointer so that the entry stays put when the list grows; the entries of
        // glyphFonts_ point at it, and open fonts read its bytes.
        file = glyphFiles_.emplace_back(std::make_unique<GlyphFontFile>()).get();
        file->path = path;
        std::string problem;
        auto bytes = readRegularFile(path, ReadCaps::MEDIA, problem);
        if (!bytes || bytes->empty()) {
            log_->line("Cannot open font " + (bytes ? path + ": empty" : problem));
            file->failed = true;
        } else {
            file->bytes = std::move(*bytes);
        }
    }
    if (file->failed) {
        return nullptr;
    }
    TTF_Font* f = TTF_OpenFontRW(
        SDL_RWFromConstMem(file->bytes.data(), static_cast<int>(file->bytes.size())), 1, pixelSize);
    if (f == nullptr) {
        log_->line("Cannot open font " + path + ": " + TTF_GetError());
        file->failed = true;  // said once; the text of this font shows nothing
        return nullptr;
    }
    glyphFonts_.push_back({file, pixelSize, f});
    return f;
}

FontMetrics SdlRenderer::fontMetrics(const std::string& fontPath, int pixelSize) const {
    TTF_Font* f = glyphFont(fontPath, pixelSize);
    if (f == nullptr) {
        return Renderer::fontMetrics(fontPath, pixelSize);
    }
    FontMetrics m;
    m.ascent = TTF_FontAscent(f);
    // SDL_ttf gives the descent as a negative number, and here it is a distance below the
    // baseline. With ascent 15, descent -4 and a line skip of 18, the line height becomes 19, so
    // that neighboring lines do not overlap.
    m.descent = -TTF_FontDescent(f);
    m.lineHeight = std::max(TTF_FontLineSkip(f), m.ascent + m.descent);
    return m;
}

// Gives the glyph's coverage, cut down to its visible pixels, with the bearings that place it from
// the pen and the baseline. False means that the font lacks the glyph or cannot measure it. True
// with an empty coverage means that there is nothing to draw but the advance still counts.
bool SdlRenderer::rasterizeGlyph(const std::string& fontPath, int pixelSize, char32_t codePoint,
                                 GlyphImage& out) const {
    TTF_Font* f = glyphFont(fontPath, pixelSize);
    if (f == nullptr) {
        return Renderer::rasterizeGlyph(fontPath, pixelSize, codePoint, out);
    }
    out.width = 0;
    out.height = 0;
    out.bearingX = 0;
    out.bearingY = 0;
    out.advance = 0;
    out.coverage.clear();
    const Uint32 cp = static_cast<Uint32>(codePoint);
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    int advance = 0;
    if (!TTF_GlyphIsProvided32(f, cp) ||
        TTF_GlyphMetrics32(f, cp, &minX, &maxX, &minY, &maxY, &advance) != 0) {
        return false;
    }
    out.advance = advance;
    if (maxX <= minX || maxY <= minY) {
        return true;  // nothing to see (a space)
    }
    // The glyph drawn as a one-letter text: the baseline lies at the font's ascent from the
    // top and the pen at the left edge, or further right by a negative left bearing.
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) {
        return true;
    }
    // Alpha is read from the top byte of each pixel, which is right for this format. The
    // conversion makes a second surface, and then both have to be freed; without it the two
    // pointers are equal and one free is enough.
    SDL_Surface* surface = rendered->format->format == SDL_PIXELFORMAT_ARGB8888
                               ? rendered
                               : SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    if (surface == nullptr) {
        SDL_FreeSurface(rendered);
        return true;
    }
    SDL_LockSurface(surface);
    const auto alphaAt = [surface](int x, int y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * surface->pitch);
        return static_cast<std::uint8_t>(row[x] >> 24);
    };
    // The box starts inside out, so a surface with no visible pixel leaves x1 below x0 and the
    // coverage stays empty.
    int x0 = surface->w;
    int x1 = -1;
    int y0 = surface->h;
    int y1 = -1;
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            if (alphaAt(x, y) != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 >= x0 && y1 >= y0) {
        // With minX -2 the pen is at column 2, so ink starting at column 0 gets bearingX -2. With
        // minX 1 the pen is at column 0, and ink from column 1 gets 1. For bearingY, an ascent of
        // 15 and a first inked row of 4 put the top 11 pixels above the baseline.
        const int penX = std::max(0, -minX);
        out.width = x1 - x0 + 1;
        out.height = y1 - y0 + 1;
        out.bearingX = x0 - penX;
        out.bearingY = TTF_FontAscent(f) - y0;
        out.coverage.resize(static_cast<std::size_t>(out.width) *
                            static_cast<std::size_t>(out.height));
        std::size_t i = 0;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                out.coverage[i++] = alphaAt(x, y);
            }
        }
    }
    SDL_UnlockSurface(surface);
    if (surface != rendered) {
        SDL_FreeSurface(surface);
    }
    SDL_FreeSurface(rendered);
    return true;
}

}  // namespace mr::engine
