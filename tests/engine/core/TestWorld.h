// A headless engine with helpers to build a scene in one call, shared by the engine tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/backend/HeadlessBackend.h"

namespace enginetest {

struct TestWorld {
    eng::HeadlessBackend backend;
    eng::Engine engine{backend};

    // Loads a scene built by `build` at once (inside the call) and answers it.
    eng::Scene& load(const std::string& name, std::function<void(eng::Scene&)> build) {
        std::string path = "Scenes/" + name;
        engine.scenes().registerBuilder(path, std::move(build));
        engine.scenes().setImmediateLoads(true);
        engine.scenes().loadAdditive(path);
        engine.scenes().setImmediateLoads(false);
        return *engine.scenes().find(name);
    }
    void frames(int n) { engine.run(static_cast<std::uint64_t>(n)); }
};

// Writes "object:hook" for every lifecycle call into a shared log.
struct Recorder : eng::Cloneable<Recorder> {
    std::vector<std::string>* log = nullptr;
    explicit Recorder(std::vector<std::string>* l = nullptr) : log(l) {}
    void put(const char* hook) {
        if (log) log->push_back(gameObject().name() + ":" + hook);
    }
    void onCreate() override { put("create"); }
    void onShow() override { put("show"); }
    void onStart() override { put("start"); }
    void onFrame() override { put("frame"); }
    void onHide() override { put("hide"); }
    void onDestroy() override { put("destroy"); }
};

// Only the entries of the log that end with one of the hooks.
inline std::vector<std::string> without(const std::vector<std::string>& log, const std::string& hook) {
    std::vector<std::string> out;
    for (auto& e : log)
        if (e.size() < hook.size() || e.compare(e.size() - hook.size(), hook.size(), hook) != 0) out.push_back(e);
    return out;
}

}  // namespace enginetest
