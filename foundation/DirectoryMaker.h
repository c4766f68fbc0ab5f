#pragma once

#include <memory>
#include <string>

namespace Brawler {

class IDirectoryInspector {
 public:
  virtual ~IDirectoryInspector() = default;
  virtual bool IsDirectoryExist(const std::string& path) = 0;
};

class DirectoryInspector : public IDirectoryInspector {
 public:
  bool IsDirectoryExist(const std::string& path) override;
};

class IDirectoryMaker {
 public:
  virtual ~IDirectoryMaker() = default;
  /// Creates the folder with any missing parents. Returns false (with the reason) when it can't.
  virtual bool CreateDirectory(const std::string& path, std::string* error = nullptr) = 0;
};

/// Creates a folder only when its inspector says it does not exist yet.
class DirectoryMaker : public IDirectoryMaker {
 public:
  DirectoryMaker() : inspector(std::make_shared<DirectoryInspector>()) {}
  explicit DirectoryMaker(std::shared_ptr<IDirectoryInspector> inspector) : inspector(std::move(inspector)) {}
  /// Injection: the container's inspector (the container keeps it alive).
  void Construct(IDirectoryInspector* directoryInspector) {
    inspector = std::shared_ptr<IDirectoryInspector>(directoryInspector, [](IDirectoryInspector*) {});
  }

  bool CreateDirectory(const std::string& path, std::string* error = nullptr) override;

 private:
  std::shared_ptr<IDirectoryInspector> inspector;
};

}  // namespace Brawler
