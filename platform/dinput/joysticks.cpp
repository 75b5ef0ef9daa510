/*
 * Keeps one process-wide provider pointer and answers with an empty provider while it is null.
 */
#include "platform/dinput/joysticks.h"

namespace platform {

namespace {
class NoJoysticks final : public JoystickProvider {
public:
    void Update() override {}
    int Count() override { return 0; }
    std::string Name(int) override { return {}; }
    std::unique_ptr<Joystick> Open(int) override { return nullptr; }
};

// Not owned: nothing here deletes it, so a provider has to stay alive for as long as it is
// installed.
JoystickProvider* g_provider = nullptr;
}  // namespace

JoystickProvider& CurrentJoysticks() {
    static NoJoysticks none;
    return g_provider ? *g_provider : none;
}

void SetJoystickProvider(JoystickProvider* provider) { g_provider = provider; }

}  // namespace platform
