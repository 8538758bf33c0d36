#include "hosts/web/WebCanvas.h"

#include "engine/director/Director.h"
#include "engine/director/ShownFrame.h"
#include "engine/platform/Log.h"
#include "engine/render/gles/GlesRenderer.h"

#include <GLES2/gl2.h>

namespace web {

WebCanvas::WebCanvas() = default;

WebCanvas::~WebCanvas()
{
    renderer_.reset(); // its GL objects go while the context is current
    if (context_)
        emscripten_webgl_destroy_context(context_);
}

bool WebCanvas::open(const char* selector, int width, int height)
{
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    // The game covers the whole canvas, opaque; it draws its own edges, in pixels of the screen.
    attributes.alpha = false;
    attributes.depth = false;
    attributes.stencil = false;
    attributes.antialias = false;
    attributes.premultipliedAlpha = false;
    context_ = emscripten_webgl_create_context(selector, &attributes);
    if (context_ <= 0 || emscripten_webgl_make_context_current(context_) != EMSCRIPTEN_RESULT_SUCCESS) {
        engine::log::error(std::string("canvas ") + selector + ": no WebGL; the game is not drawn");
        context_ = 0;
        return false;
    }
    renderer_ = engine::GlesRenderer::create({float(width), float(height)});
    if (!renderer_)
        return false; // reported
    renderer_->setDesignSize(engine::Director::instance().getVisibleSize());
    emscripten_set_webglcontextlost_callback(selector, this, false, &WebCanvas::onLost);
    emscripten_set_webglcontextrestored_callback(selector, this, false, &WebCanvas::onRestored);
    return true;
}

EM_BOOL WebCanvas::onLost(int, const void*, void* self)
{
    auto* canvas = static_cast<WebCanvas*>(self);
    canvas->lost_ = true;
    if (canvas->renderer_)
        canvas->renderer_->contextLost();
    return EM_TRUE; // the page asks for it back (preventDefault)
}

EM_BOOL WebCanvas::onRestored(int, const void*, void* self)
{
    static_cast<WebCanvas*>(self)->lost_ = false;
    return EM_TRUE;
}

void WebCanvas::resize(int width, int height)
{
    if (renderer_)
        renderer_->setTargetSize({float(width), float(height)});
}

void WebCanvas::draw(bool letGo)
{
    if (!renderer_ || lost_) // nothing can be made in a lost context
        return;
    engine::buildSceneFrame(engine::Director::instance(), scratch_);
    if (letGo)
        renderer_->releasePicturesNotIn(scratch_);
    renderer_->draw(scratch_);
}

void WebCanvas::finish() const
{
    // A browser may take glFinish for a flush; reading a pixel back waits for the drawing.
    if (!renderer_)
        return;
    unsigned char pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

engine::RgbaImage WebCanvas::readFrame() const
{
    return renderer_ ? renderer_->readFrame() : engine::RgbaImage{};
}

} // namespace web
