// Object templates: named builders that make a fresh object tree and set its components'
// tuning values. The template's address is its identity; a registry finds templates by name
// so that data files can refer to them.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace sj {

class SceneObject;

struct ObjectTemplate {
  std::string Name;
  // Fills the root object (already named after the template) with children and components.
  std::function<void(SceneObject& root)> Build;
};

class TemplateRegistry {
 public:
  // Registers by the template's name; a second template with the same name replaces the first.
  void Register(const ObjectTemplate& objectTemplate) {
    byName[objectTemplate.Name] = &objectTemplate;
  }
  const ObjectTemplate* Find(std::string_view name) const {
    auto it = byName.find(std::string(name));
    return it == byName.end() ? nullptr : it->second;
  }
  const std::map<std::string, const ObjectTemplate*>& All() const { return byName; }

 private:
  std::map<std::string, const ObjectTemplate*> byName;
};

}  // namespace sj
