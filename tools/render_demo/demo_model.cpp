/*
 * Loads a glTF file into a node branch, and makes a sample file to load by running a helper tool.
 * Both functions signal failure with an empty result and give the reason through the caller's
 * error string. make_fixture_model waits for the tool to exit, so the path it returns can go
 * straight to instantiate_model_file.
 */
#include "demo_model.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "engine/render/gltf_loader.h"
#include "engine/render/model_scene.h"

extern char** environ;

namespace velmor::render_demo {

std::unique_ptr<Node3D> instantiate_model_file(const std::filesystem::path& path,
                                               std::string* error) {
  std::shared_ptr<ModelData> data = load_gltf_file(path, error);
  if (!data) return nullptr;
  std::shared_ptr<ModelScene> scene = ModelScene::from_model(data, error);
  if (!scene) return nullptr;
  return scene->instantiate("Model");
}

std::filesystem::path make_fixture_model(const std::filesystem::path& folder, std::string* error) {
  std::error_code ec;
  // The link names the running binary itself, so the tool is found whatever the working directory;
  // relying on /proc ties this to Linux.
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    if (error) *error = "cannot find this program's folder";
    return {};
  }
  std::filesystem::path tool = self.parent_path() / "glb_fixture";
  if (!std::filesystem::exists(tool, ec)) {
    if (error) *error = "glb_fixture is not built";
    return {};
  }
  std::filesystem::path out = folder / "render_demo_fixture.glb";
  std::string tool_s = tool.string(), out_s = out.string();
  // These pointers lead into tool_s and out_s, so both strings must stay alive and unchanged until
  // the spawn; the null ends the list.
  std::vector<char*> argv = {tool_s.data(), out_s.data(), nullptr};
  pid_t pid = 0;
  // Started directly, without a shell: the paths are passed as they are.
  if (posix_spawn(&pid, tool_s.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    if (error) *error = "glb_fixture could not start";
    return {};
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    if (error) *error = "glb_fixture failed";
    return {};
  }
  return out;
}

}  // namespace velmor::render_demo
