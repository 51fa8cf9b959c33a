/*
 * Writes small tar.gz packets, unpacks them over a prepared target folder and compares the scratch
 * folder with what is expected, so a file in the wrong place or a leftover working folder shows up
 * as well as wrong content. The fixture lays out the target; an archive test then writes its
 * packet, calls uncompress_files and looks at the disk. Two plain tests at the end cover deletion
 * inside the writable folder and SHA-256 over bytes and over files.
 */
#include "platform/device/Archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/FileUtils.h"
#include "platform/device/Crypto.h"
#include "support/ScratchDir.h"
#include "support/TarGz.h"
#include "support/TestRoot.h"

namespace {

namespace fs = std::filesystem;
using device::zlib::ArchiveLimits;
using device::zlib::uncompress_files;
using testing_support::TarEntry;
using testing_support::writeTarGz;

// A missing file reads as the text "<absent>", so a comparison fails with a readable value instead
// of an exception.
std::string slurp(const fs::path& p) { return core::FileUtils::readFile(p).value_or("<absent>"); }

struct ArchiveTest : ::testing::Test {
  fs::path dir = testing_support::scratchDir("archive");
  // Two levels below dir on purpose: "../evil.txt" and "image/../../evil.txt" would both land in
  // dir/w, which tree() still lists. It is built from dir, so dir has to be declared first.
  fs::path target = dir / "w" / "res";
  fs::path packet = dir / "packet.tgz";

  ArchiveTest() {
    fs::create_directories(target / "image");
    // keep.txt is in no packet and must survive an unpacking; image/a.png is the file that packets
    // replace.
    core::FileUtils::writeFile(target / "keep.txt", "old");
    core::FileUtils::writeFile(target / "image" / "a.png", "old a");
  }
  ~ArchiveTest() override { fs::remove_all(dir); }

  // The tree under the scratch folder, as "path=content" lines (folders end in "/").
  std::vector<std::string> tree() const {
    std::vector<std::string> out;
    for (auto& e : fs::recursive_directory_iterator(dir)) {
      // The packet is rewritten from case to case, so listing it would upset the before and after
      // comparison.
      if (e.path() == packet) continue;
      std::string rel = fs::relative(e.path(), dir).string();
      // Links are asked about first, because is_directory() follows them and would list a link to
      // a folder as a plain folder.
      if (e.is_symlink()) {
        out.push_back(rel + "@");
      } else if (e.is_directory()) {
        out.push_back(rel + "/");
      } else {
        out.push_back(rel + "=" + slurp(e.path()));
      }
    }
    // Directory iteration has no fixed order; sorting makes two listings comparable.
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(ArchiveTest, UnpacksFoldersAndFilesOverTheTreeAndLeavesNoStagingBehind) {
  // The names cover a leading "./", which disappears in the result, a folder that exists already,
  // a file whose parent folders have no entry of their own, and a folder with nothing in it.
  writeTarGz(packet, {{"./local_config.json", "{\"version\":\"1.0.1\"}"},
                      {"image/", "", TarEntry::kDir},
                      {"image/a.png", "new a"},
                      {"xls/deep/T.json", "{}"},
                      {"empty/", "", TarEntry::kDir}});
  std::string error;
  ASSERT_TRUE(uncompress_files(packet, target, &error)) << error;
  // The listing starts at dir, above the target, so a staging folder left beside "res" would add a
  // line. keep.txt shows that the packet is merged into the tree and does not replace it.
  EXPECT_EQ(tree(), (std::vector<std::string>{
                        "w/", "w/res/", "w/res/empty/", "w/res/image/", "w/res/image/a.png=new a",
                        "w/res/keep.txt=old", "w/res/local_config.json={\"version\":\"1.0.1\"}",
                        "w/res/xls/", "w/res/xls/deep/", "w/res/xls/deep/T.json={}"}));
}

TEST_F(ArchiveTest, ABadEntryFailsTheWholePacketAndWritesNothing) {
  struct Case {
    const char* what;
    TarEntry bad;
  };
  const std::vector<Case> cases = {
      {"climbing", {"../evil.txt", "x"}},
      {"climbing inside", {"image/../../evil.txt", "x"}},
      {"absolute", {"/tmp/evil.txt", "x"}},
      {"backslash", {"..\\evil.txt", "x"}},
      {"control character", {"a\nb.txt", "x"}},
      {"symbolic link", {"image/lnk", "/etc", TarEntry::kSymlink}},
      {"link inside", {"image/lnk2", "a.png", TarEntry::kSymlink}},
      {"hard link", {"image/hard", "/etc/passwd", TarEntry::kHardlink}},
      {"special file", {"fifo", "", TarEntry::kFifo}},
  };
  // Taken once, before the loop: each refused packet has to leave this same state, so anything a
  // case writes fails the later ones too.
  const auto before = tree();
  for (const auto& c : cases) {
    // The good entries come first: nothing of them may reach the tree either.
    writeTarGz(packet, {{"image/a.png", "new a"}, {"fresh.txt", "fresh"}, c.bad, {"after.txt", "z"}});
    std::string error;
    EXPECT_FALSE(uncompress_files(packet, target, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(tree(), before) << c.what;
  }
}

TEST_F(ArchiveTest, AFolderOfTheTargetThatIsALinkIsNotFollowed) {
  const fs::path outside = dir / "outside";
  fs::create_directories(outside);
  fs::create_directory_symlink(outside, target / "linked");
  writeTarGz(packet, {{"linked/x.txt", "x"}});
  EXPECT_FALSE(uncompress_files(packet, target));
  // Writing through the link would have put x.txt here, so an empty folder is the proof.
  EXPECT_TRUE(fs::is_empty(outside));

  // Nor the target itself.
  fs::path linkedTarget = dir / "res-link";
  fs::create_directory_symlink(outside, linkedTarget);
  writeTarGz(packet, {{"y.txt", "y"}});
  EXPECT_FALSE(uncompress_files(packet, linkedTarget));
  EXPECT_TRUE(fs::is_empty(outside));
}

TEST_F(ArchiveTest, SizesAndCountsAreCappedWhileReading) {
  struct Case {
    const char* what;
    ArchiveLimits limits;
    bool ok;
  };
  // Two files of 600 bytes each, 1200 in total.
  writeTarGz(packet, {{"a.txt", std::string(600, 'a')}, {"b.txt", std::string(600, 'b')}});
  // The limits stand for entries, bytes per file, bytes in total and name length. "within" sits
  // exactly on 600 and 1200 and passes, so a limit itself is still allowed, while 599 and 1199 are
  // one byte short. "a.txt" has five characters against a limit of 4.
  const std::vector<Case> cases = {
      {"within", {3, 600, 1200, 64}, true},
      {"file over", {3, 599, 5000, 64}, false},
      {"total over", {3, 1000, 1199, 64}, false},
      {"entries over", {1, 1000, 5000, 64}, false},
      {"name over", {3, 1000, 5000, 4}, false},
  };
  for (const auto& c : cases) {
    // A case that passes leaves both files behind, and the existence check of the next failing
    // case would then find them.
    fs::remove(target / "a.txt");
    fs::remove(target / "b.txt");
    EXPECT_EQ(uncompress_files(packet, target, nullptr, c.limits), c.ok) << c.what;
    // a.txt comes first and on its own fits a limit of one entry, yet it must be absent when b.txt
    // breaks that limit.
    EXPECT_EQ(fs::exists(target / "a.txt"), c.ok) << c.what;
  }
}

TEST_F(ArchiveTest, WhatIsNoPacketFails) {
  core::FileUtils::writeFile(packet, "this is not an archive at all");
  std::string error;
  EXPECT_FALSE(uncompress_files(packet, target, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(uncompress_files(dir / "absent.tgz", target));
  // Cut short: the gzip stream ends mid-file.
  writeTarGz(packet, {{"big.txt", std::string(200'000, 'q') + "tail"}});
  std::string bytes = slurp(packet);
  core::FileUtils::writeFile(packet, bytes.substr(0, bytes.size() / 2));
  EXPECT_FALSE(uncompress_files(packet, target));
  // The entry's name can be read and its content breaks off, so no partial file may appear.
  EXPECT_FALSE(fs::exists(target / "big.txt"));
  // A packet the reader refuses at opening without giving a reason (once a crash).
  const std::string found =
      slurp(GC_SOURCE_DIR "/fuzz/corpus/update_packet/regress-open-error-without-reason").substr(1);
  core::FileUtils::writeFile(packet, found);
  // The string still holds the reason of the first refusal; cleared, it can match only through
  // this call.
  error.clear();
  EXPECT_FALSE(uncompress_files(packet, target, &error));
  EXPECT_NE(error.find("cannot open the packet"), std::string::npos) << error;
}

TEST(WritableUnlink, RemovesFilesAndTreesInsideTheWritableFolderOnly) {
  testing_support::TestRoot t;
  const fs::path dir = testing_support::scratchDir("unlink");
  const fs::path outside = dir / "outside";
  fs::create_directories(outside);
  core::FileUtils::writeFile(outside / "precious.txt", "p");
  // The unlink calls below name no base folder. It comes from this registered FileUtils, whose
  // writable folder is dir/w.
  auto& files = t.root.emplace<core::FileUtils>(std::vector<fs::path>{}, dir / "w");
  files.writeWritable("res/a/b.txt", "b");
  files.writeWritable("log.txt", "l");
  // A link within the tree to be deleted: a removal that followed it would take precious.txt
  // along.
  fs::create_directory_symlink(outside, dir / "w" / "res" / "link");

  EXPECT_TRUE(device::writable::unlink("log.txt"));
  EXPECT_TRUE(device::writable::unlink("res"));
  EXPECT_FALSE(fs::exists(dir / "w" / "res"));
  EXPECT_EQ(slurp(outside / "precious.txt"), "p");  // the link went, not what it led to
  // Nothing to delete counts as success.
  EXPECT_TRUE(device::writable::unlink("not/there"));
  // This folder exists and can be reached from dir/w, so the refusal is about the place and not
  // about a missing name.
  EXPECT_FALSE(device::writable::unlink("../outside"));
  EXPECT_FALSE(device::writable::unlink("/etc"));
  EXPECT_TRUE(fs::exists(outside / "precious.txt"));
  fs::remove_all(dir);
}

TEST(Sha256, HexOfBytesAndOfFilesAgree) {
  EXPECT_EQ(device::crypto::sha256Hex("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(device::crypto::sha256Hex(""),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  const fs::path dir = testing_support::scratchDir("sha");
  const std::string big(300'000, 'z');  // several read blocks
  core::FileUtils::writeFile(dir / "f", big);
  EXPECT_EQ(device::crypto::sha256FileHex(dir / "f"), device::crypto::sha256Hex(big));
  // A file that cannot be read gives no digest, which keeps it apart from an empty one, whose
  // digest is the second value above.
  EXPECT_EQ(device::crypto::sha256FileHex(dir / "absent"), std::nullopt);
  fs::remove_all(dir);
}

}  // namespace
