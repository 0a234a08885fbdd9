// The program's folder. The program reads its data files and keeps its
// setup file in its current folder. Built in its source tree it is always
// started in the folder meant for it. Installed (its data files stand in
// ../share/kosmora beside the program), it keeps the current folder only
// when that folder holds the program's files ("help.txt" or "kosetup4.1")
// or when asked to with --here; otherwise it works in a per-user folder,
// $KOSMORA_HOME, else $XDG_DATA_HOME/kosmora, else ~/.local/share/kosmora,
// created when missing and given the shipped data files it lacks (a file
// the user changed is never overwritten; an unchanged copy follows an
// upgraded install), and the lab-wide setup file /etc/kosmora/kosetup4.1
// as its setup when it has none; a per-user folder that is not the
// user's own, or that others may write to, is refused.
#pragma once

#include <string>
#include <vector>

namespace kos {

// The installed data folder beside the running program
// (BIN/../share/kosmora), or "" when the program runs from its build tree.
std::string InstalledDataFolder();

// What the choice of folder depends on.
struct FolderEnvironment {
  std::string kosmora_home;   // $KOSMORA_HOME
  std::string xdg_data_home;  // $XDG_DATA_HOME
  std::string home;           // $HOME, or the account's home folder
};

// The folder environment of this process.
FolderEnvironment ProcessFolderEnvironment();

// The per-user folder named by env; "" when env names none (no home folder).
std::string PerUserFolder(const FolderEnvironment& env);

// Why folder is not to be trusted as a per-user folder: it belongs to
// another user, or its group or others may write to it (as the secure
// shells refuse such a folder of their own); "" when it is the user's own.
std::string UntrustedFolderReason(const std::string& folder);

// True when folder holds one of the program's own files, so that a
// prepared classroom folder is used as it stands.
bool HoldsProgramFiles(const std::string& folder);

// The record, in a program folder, of the data files copied into it: one
// line a file, "SHA256  NAME" (as sha256sum writes it), the checksum of
// the file as it was copied.
inline constexpr const char* kCopiesRecord = "copies.sha256";

// Creates folder (and its missing parents, private to the user) and copies
// into it each file of data_folder that it lacks, noting it in the record.
// A copy that is still as the record has it is replaced by the shipped
// file when that has changed (an upgrade); a copy the user changed, or one
// made before the record and differing, is kept. Nothing else is
// overwritten. Returns "" or a one-line reason of the failure.
std::string PrepareProgramFolder(const std::string& folder, const std::string& data_folder);

// The lab-wide defaults: a setup file there is the first setup of every
// new per-user folder, instead of the first start's colour question.
inline constexpr const char* kLabDefaultsFolder = "/etc/kosmora";

// The lab-wide setup file: kosetup4.1 in kLabDefaultsFolder, or (for the
// tests) in the folder $KOSMORA_ETC_DIR names.
std::string LabSetupFile();

// Copies lab_setup into folder as its kosetup4.1 when folder has none (of
// any kind); nothing when lab_setup is not a regular file that can be
// read. Returns "" or a one-line reason of the failure.
std::string StartFromLabSetup(const std::string& folder, const std::string& lab_setup);

// Makes the relative paths of a front-end command line (args without the
// program name, starting with "--headless" or with the window's options)
// absolute from the folder cwd, so that they still name the files the user
// meant after the program changes its folder: the values of --keys-file,
// --snap-dir and --printer (a printer file, or the folder of "pdf:FOLDER";
// "|command" stays as it is).
void AnchorPathOptions(std::vector<std::string>& args, const std::string& cwd);

// Applies the folder rule before a front-end starts: may change the current
// folder (and then anchors the paths in args). here keeps the current
// folder. Returns "" or a one-line reason why the program cannot start.
std::string EnterProgramFolder(bool here, std::vector<std::string>& args);

}  // namespace kos
