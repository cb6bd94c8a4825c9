/*
 * Creates the data folder, then walks everything below it and takes the rights of group and others
 * from each regular file and directory. The folder itself comes first, so others are shut out
 * before the walk begins. The first entry that cannot be narrowed throws and ends the walk.
 */
#include "app/data_folder.h"

#include <filesystem>
#include <stdexcept>

namespace halcyte {

namespace {

namespace fs = std::filesystem;

constexpr fs::perms kOthers = fs::perms::group_all | fs::perms::others_all;

void tighten(const fs::path &path, fs::file_status status) {
  if ((status.permissions() & kOthers) == fs::perms::none)
    return;
  std::error_code error;
  // Removes just these bits and keeps the owner's: 0644 becomes 0600, 0750 becomes 0700.
  fs::permissions(path, kOthers, fs::perm_options::remove | fs::perm_options::nofollow, error);
  if (error)
    throw std::runtime_error(path.string() +
                             " is open to other users and its rights cannot be "
                             "narrowed (" +
                             error.message() + "); give it to this user or remove it");
}

} // namespace

void secureDataFolder(const std::string &path) {
  const fs::path root(path);
  fs::create_directories(root);
  tighten(root, fs::status(root));
  // Links are left alone: their own rights mean nothing, and what they point at is not ours.
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    const auto status = it->symlink_status();
    if (fs::is_regular_file(status) || fs::is_directory(status))
      tighten(it->path(), status);
  }
}

} // namespace halcyte
