/*
 * Maps drive-letter names such as "C:\dir\file" onto host folders. parse resolves a name against
 * the current drive and directory into a drive and a list of folder parts. native joins those
 * parts under the drive's mapped folder. platform_name goes the other way, picking the deepest
 * mapped folder that contains a host path. change_directory only accepts names that reach an
 * existing directory, and the file operations act only on regular files.
 */
#include "pb/files.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <system_error>

namespace pb {
namespace fs = std::filesystem;

namespace {
// Drive letters are case-insensitive: "c" and "C" share one key, both in the map and in parsed
// names.
char drive_key(char letter) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
}
bool is_separator(char c) { return c == '\\' || c == '/'; }
}  // namespace

void FileSystem::map_drive(char letter, fs::path folder) {
  drives_[drive_key(letter)] = std::move(folder);
}

std::optional<fs::path> FileSystem::drive_folder(char letter) const {
  auto it = drives_.find(drive_key(letter));
  if (it == drives_.end()) return std::nullopt;
  return it->second;
}

// Fails on an empty name or an embedded NUL. Otherwise it starts from the current drive and
// directory, so a relative name extends them.
std::optional<FileSystem::Parsed> FileSystem::parse(const std::string& name) const {
  if (name.empty() || name.find('\0') != std::string::npos) return std::nullopt;
  Parsed p{drive_, directory_};
  std::string rest = name;
  if (rest.size() >= 2 && std::isalpha(static_cast<unsigned char>(rest[0])) && rest[1] == ':') {
    char d = drive_key(rest[0]);
    // "X:file" is relative to the current directory of its drive; only the current drive keeps one.
    if (d != drive_) p.parts.clear();
    p.drive = d;
    rest = rest.substr(2);
  }
  if (!rest.empty() && is_separator(rest[0])) {
    // "\\server\share" names another machine, which this one cannot reach.
    if (rest.size() > 1 && is_separator(rest[1])) return std::nullopt;
    p.parts.clear();
  }
  size_t i = 0;
  // The loop runs to i == size so the part after the last separator is read. Example: "C:\a\..\b"
  // clears the parts at the leading separator, then reads "", "a", "..", "b" and ends with [b].
  while (i <= rest.size()) {
    size_t end = i;
    while (end < rest.size() && !is_separator(rest[end])) ++end;
    std::string part = rest.substr(i, end - i);
    i = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // A ".." that would climb above the drive root fails the whole name rather than stopping at
      // the root.
      if (p.parts.empty()) return std::nullopt;
      p.parts.pop_back();
      continue;
    }
    // A colon inside a name would be a second drive or a stream; neither exists here.
    if (part.find(':') != std::string::npos) return std::nullopt;
    p.parts.push_back(std::move(part));
  }
  return p;
}

// Fails when the drive has no mapped folder. Parts from parse hold no separator, ".", ".." or
// colon, so each one appends a single level.
std::optional<fs::path> FileSystem::native(const Parsed& p) const {
  auto root = drive_folder(p.drive);
  if (!root) return std::nullopt;
  fs::path result = *root;
  for (const auto& part : p.parts) result /= part;
  return result;
}

std::optional<fs::path> FileSystem::resolve(const std::string& name) const {
  auto p = parse(name);
  if (!p) return std::nullopt;
  return native(*p);
}

std::optional<std::string> FileSystem::platform_name(const fs::path& path) const {
  std::error_code error;
  // Both the path and each drive folder are made absolute and canonical, so dots and links cannot
  // hide a match. A path that cannot be resolved gives no name.
  const fs::path target = fs::weakly_canonical(fs::absolute(path), error);
  if (error) return std::nullopt;
  std::optional<std::string> best;
  size_t best_depth = 0;
  for (const auto& [letter, folder] : drives_) {
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(fs::absolute(folder), ec);
    if (ec) continue;
    // mismatch walks the two element lists side by side. r stops at the first element of the drive
    // folder that differs or is missing, and t at the rest of the target.
    auto [r, t] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
    // The drive's folder must be a whole leading part of the path ("/a/b" holds "/a/b/c", not
    // "/a/bc").
    if (r != root.end() && !(std::next(r) == root.end() && r->empty())) continue;
    const size_t depth = static_cast<size_t>(std::distance(root.begin(), root.end()));
    // When folders nest, the deepest containing folder wins. On equal depth, the one met first in
    // iteration order is kept.
    if (best && depth <= best_depth) continue;
    std::string name{letter, ':'};
    for (; t != target.end(); ++t) {
      if (t->empty()) continue;
      name += '\\';
      name += t->string();
    }
    // Example: D mapped to /data gives "D:\a\b" for /data/a/b. /data itself gives "D:", which
    // becomes "D:\".
    if (name.size() == 2) name += '\\';
    best = name;
    best_depth = depth;
  }
  return best;
}

bool FileSystem::change_directory(const std::string& name) {
  auto p = parse(name);
  if (!p) return false;
  auto path = native(*p);
  std::error_code ec;
  // drive_ and directory_ change only on success, so a failed change leaves the current directory
  // as it was.
  if (!path || !fs::is_directory(*path, ec)) return false;
  drive_ = p->drive;
  directory_ = std::move(p->parts);
  return true;
}

std::string FileSystem::current_directory() const {
  // The root shows as "C:\", and deeper folders as "C:\a\b" with no trailing separator.
  std::string text = std::string(1, drive_) + ":\\";
  for (size_t i = 0; i < directory_.size(); ++i) text += (i ? "\\" : "") + directory_[i];
  return text;
}

bool FileSystem::same_file(const std::string& a, const std::string& b) const {
  auto pa = resolve(a), pb = resolve(b);
  std::error_code ec;
  // The error_code form keeps a missing file from throwing; such a pair simply compares unequal.
  return pa && pb && fs::equivalent(*pa, *pb, ec);
}

bool FileSystem::exists(const std::string& name) const {
  auto path = resolve(name);
  std::error_code ec;
  return path && fs::is_regular_file(*path, ec);
}

bool FileSystem::remove(const std::string& name) {
  auto path = resolve(name);
  std::error_code ec;
  // Only regular files are removed; a directory name returns false.
  if (!path || !fs::is_regular_file(*path, ec)) return false;
  return fs::remove(*path, ec);
}

bool FileSystem::copy(const std::string& from, const std::string& to, bool replace) {
  auto source = resolve(from);
  auto target = resolve(to);
  std::error_code ec;
  if (!source || !target || !fs::is_regular_file(*source, ec)) return false;
  // An existing target is only overwritten when replace is set and the target is a regular file. A
  // directory in the way always fails.
  if (fs::exists(*target, ec) && (!replace || !fs::is_regular_file(*target, ec))) return false;
  // Copy beside the target, then rename over it: a reader never sees a half-copied file.
  fs::path part = target->parent_path() /
                  ("." + target->filename().string() + "." + std::to_string(getpid()) + ".part");
  // The process id in the temporary name keeps two processes copying to the same target from
  // sharing one part file. A partial part file is removed on failure.
  if (!fs::copy_file(*source, part, fs::copy_options::overwrite_existing, ec)) {
    fs::remove(part, ec);
    return false;
  }
  // The rename stays within the target's folder, so it replaces the target in a single step.
  fs::rename(part, *target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(part, ignored);
    return false;
  }
  return true;
}

}  // namespace pb
