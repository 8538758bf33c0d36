/*
 * Keeps the current application and the context attributes in file-level state. The newest
 * Application constructed becomes current, and destroying an older one leaves it in place.
 */
#include "engine/platform/Application.h"

namespace engine {
namespace {
Application* current = nullptr;
ContextAttributes attributes;
} // namespace

Application* Application::instance() { return current; }
Application::Application() { current = this; }
Application::~Application()
{
    if (current == this)
        current = nullptr;
}
void Application::setContextAttributes(const ContextAttributes& value) { attributes = value; }
ContextAttributes Application::contextAttributes() { return attributes; }

} // namespace engine
