#pragma once
// File names as the windows write them: "E:\升级\x.tag" (drive letter in either case),
// "\dir\file" (root of the current drive), "tmp\x.tmp" (from the current directory); "/" is taken
// for "\" too. Each drive letter is a folder of this machine that the host maps. A name that would
// climb out of its drive's folder with "..", or that names an unmapped drive, resolves to nothing,
// so every operation fails on it as on a missing file.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pb {

class FileSystem {
 public:
  // Maps a drive letter (either case) to a folder; the folder is the drive's root "X:\".
  void map_drive(char letter, std::filesystem::path folder);
  std::optional<std::filesystem::path> drive_folder(char letter) const;

  // The file or folder of this machine that a name stands for.
  std::optional<std::filesystem::path> resolve(const std::string& name) const;
  // The other way: the platform's name ("E:\升级\x.tag") of a path of this machine, through the
  // drive whose folder holds it (the innermost, when folders nest); nothing outside every drive.
  std::optional<std::string> platform_name(const std::filesystem::path& path) const;

  // ChangeDirectory: false, leaving the current directory, when the name is not an existing folder.
  bool change_directory(const std::string& name);
  // In the platform's form, "C:\" at start.
  std::string current_directory() const;

  // FileExists: true for an existing file (not a folder).
  bool exists(const std::string& name) const;
  // True when both names stand for the same existing file (through links and different spellings).
  bool same_file(const std::string& a, const std::string& b) const;
  // FileDelete: true when a file was removed.
  bool remove(const std::string& name);
  // Copies a file; an existing target is replaced only when `replace` says so, and a target is
  // never left half-written.
  bool copy(const std::string& from, const std::string& to, bool replace);

 private:
  struct Parsed {
    char drive;
    std::vector<std::string> parts;
  };
  std::optional<Parsed> parse(const std::string& name) const;
  std::optional<std::filesystem::path> native(const Parsed& p) const;

  std::map<char, std::filesystem::path> drives_;
  char drive_ = 'C';
  std::vector<std::string> directory_;  // below the drive's root
};

}  // namespace pb
