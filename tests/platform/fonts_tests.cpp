// The console fonts: the glyphs picked from the system's fonts, both PSF
// versions, and the start-up error when a font is missing.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/fonts.h"

namespace kos {
namespace {

bool Blank(const Font& font, int ch) {
  for (int row = 0; row < font.height; ++row)
    if (font.rows[ch][row] != 0) return false;
  return true;
}

TEST(ConsoleFonts, LoadOnceWithTheirHeights) {
  std::shared_ptr<const Fonts> fonts = LoadConsoleFonts();
  ASSERT_TRUE(fonts);
  EXPECT_EQ(fonts->text.height, 16);
  EXPECT_EQ(fonts->graph.height, 8);
  EXPECT_EQ(LoadConsoleFonts().get(), fonts.get());
}

TEST(ConsoleFonts, TextScreenHasEveryPicture) {
  // The text font takes what its file lacks from the 8 x 8 font.
  const Font& text = LoadConsoleFonts()->text;
  for (int ch = 0; ch < 256; ++ch) {
    bool blank_char = ch == 0x00 || ch == ' ' || ch == 0xFF;
    EXPECT_EQ(Blank(text, ch), blank_char) << "CP437 0x" << std::hex << ch;
  }
  // The half blocks cover exactly their half of the cell.
  for (int row = 0; row < 16; ++row) {
    EXPECT_EQ(text.rows[0xDF][row], row < 8 ? 0xFF : 0x00) << row;
    EXPECT_EQ(text.rows[0xDC][row], row < 8 ? 0x00 : 0xFF) << row;
    EXPECT_EQ(text.rows[0xDD][row], 0xF0) << row;
  }
}

TEST(ConsoleFonts, GlyphsAreTheRightOnes) {
  std::shared_ptr<const Fonts> fonts = LoadConsoleFonts();
  for (const Font* font : {&fonts->text, &fonts->graph}) {
    SCOPED_TRACE(font->height);
    // Everything graphics text writes: ASCII, the degree sign, the frames.
    for (int ch = 0x21; ch < 0x7F; ++ch) EXPECT_FALSE(Blank(*font, ch)) << char(ch);
    for (int ch : {0xF8, 0xFB, 0xC9, 0xCD, 0xBA, 0xB3, 0xC4})
      EXPECT_FALSE(Blank(*font, ch)) << "CP437 0x" << std::hex << ch;
    for (int ch = 0; ch < 256; ++ch) {
      if (ch != ' ' && ch != 0xFF) {
        EXPECT_EQ(font->found[ch], !Blank(*font, ch)) << ch;
      }
    }
    EXPECT_TRUE(font->found[' ']);
    EXPECT_TRUE(Blank(*font, ' '));
    // The full block fills its cell; look-alikes have their own glyphs.
    for (int row = 0; row < font->height; ++row) EXPECT_EQ(font->rows[0xDB][row], 0xFF);
    EXPECT_NE(font->rows[0xC9], font->rows[0xFB]);
    EXPECT_NE(font->rows['O'], font->rows['0']);
    EXPECT_NE(font->rows['l'], font->rows['1']);
  }
}

// Rows of a glyph as text, '#' for a set pixel.
std::vector<std::string> Picture(const Font& font, int ch) {
  std::vector<std::string> rows;
  for (int row = 0; row < font.height; ++row) {
    std::string line;
    for (int col = 0; col < 8; ++col) line += (font.rows[ch][row] & (0x80 >> col)) ? '#' : '.';
    rows.push_back(line);
  }
  return rows;
}

TEST(ConsoleFonts, DoubleLinesAreDouble) {
  // The system fonts give the double-line frame characters their single-line
  // glyphs; the PC's frames were double, so they are drawn double.
  std::shared_ptr<const Fonts> fonts = LoadConsoleFonts();
  for (const Font* font : {&fonts->text, &fonts->graph}) {
    SCOPED_TRACE(font->height);
    const int mid = font->height / 2;
    EXPECT_EQ(Picture(*font, 0xB3)[mid], "...##...");
    EXPECT_EQ(Picture(*font, 0xBA)[mid], "..##.##.");  // double vertical
    int rows_of_double_horizontal = 0, rows_of_single_horizontal = 0;
    for (int row = 0; row < font->height; ++row) {
      rows_of_double_horizontal += font->rows[0xCD][row] == 0xFF;
      rows_of_single_horizontal += font->rows[0xC4][row] == 0xFF;
    }
    EXPECT_EQ(rows_of_double_horizontal, 2 * rows_of_single_horizontal);
    // Each double character differs from its single-line cousin and from the
    // other double ones.
    const int doubles[] = {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA, 0xCC, 0xB9, 0xCB, 0xCA,
                           0xCE, 0xD5, 0xD6, 0xB8, 0xB7, 0xD4, 0xD3, 0xBE, 0xBD, 0xC6,
                           0xC7, 0xB5, 0xB6, 0xD1, 0xD2, 0xCF, 0xD0, 0xD8, 0xD7};
    for (int a : doubles) {
      for (int b = 0xB3; b <= 0xDA; ++b) {
        if (b != a) {
          EXPECT_NE(font->rows[a], font->rows[b]) << std::hex << a << " " << b;
        }
      }
    }
    // The top-left double corner: outer line round the corner, inner line
    // inside it, both running off the right and bottom edges.
    std::vector<std::string> corner = Picture(*font, 0xC9);
    int top = 0;
    while (corner[top] == "........") ++top;
    EXPECT_EQ(corner[top], "..######");
    EXPECT_EQ(corner[top + 1], "..##....");
    EXPECT_EQ(corner[top + 2], "..##.###");
    EXPECT_EQ(corner[font->height - 1], "..##.##.");
  }
}

// Writes data as a gzip file.
std::string WriteGz(const std::string& name, const std::vector<uint8_t>& data) {
  std::string path = ::testing::TempDir() + name;
  gzFile file = gzopen(path.c_str(), "wb");
  EXPECT_NE(file, nullptr);
  if (!data.empty()) gzwrite(file, data.data(), static_cast<unsigned>(data.size()));
  gzclose(file);
  return path;
}

void Put16(std::vector<uint8_t>& d, uint16_t v) {
  d.push_back(v & 0xFF);
  d.push_back(v >> 8);
}
void Put32(std::vector<uint8_t>& d, uint32_t v) {
  for (int i = 0; i < 4; ++i) d.push_back((v >> (8 * i)) & 0xFF);
}

TEST(PsfFont, Version1SkipsSequenceEntries) {
  // Two 4-line glyphs: glyph 0 is 'A' and, as part of a sequence only, 'B';
  // glyph 1 is 'B' and the double frame corner.
  std::vector<uint8_t> d = {0x36, 0x04, 0x02, 4};
  d.insert(d.end(), {0x11, 0x22, 0x33, 0x44});
  d.insert(d.end(), {0xAA, 0xBB, 0xCC, 0xDD});
  for (int rest = 2; rest < 256; ++rest) d.insert(d.end(), {0, 0, 0, 0});
  Put16(d, 'A');
  Put16(d, 0xFFFE);
  Put16(d, 'B');
  Put16(d, 0x0301);
  Put16(d, 0xFFFF);
  Put16(d, 'B');
  Put16(d, 0x2554);
  Put16(d, 0xFFFF);
  for (int rest = 2; rest < 256; ++rest) Put16(d, 0xFFFF);
  Font font = LoadPsfFont(WriteGz("v1.psf.gz", d));
  EXPECT_EQ(font.height, 4);
  EXPECT_EQ(font.rows['A'][0], 0x11);
  EXPECT_EQ(font.rows['B'][3], 0xDD);
  EXPECT_EQ(font.rows[0xC9][1], 0xBB);
  EXPECT_TRUE(Blank(font, 'C')) << "a character the font lacks is blank";
}

TEST(PsfFont, Version2KeepsTheLeftmostEightColumns) {
  // One glyph, 10 pixels wide (two bytes a row), 2 lines, named by U+2588
  // in UTF-8.
  std::vector<uint8_t> d = {0x72, 0xB5, 0x4A, 0x86};
  Put32(d, 0);   // version
  Put32(d, 32);  // header size
  Put32(d, 1);   // flags: Unicode table
  Put32(d, 1);   // glyphs
  Put32(d, 4);   // bytes per glyph
  Put32(d, 2);   // height
  Put32(d, 10);  // width
  d.insert(d.end(), {0xF0, 0xC0, 0x0F, 0x40});
  d.insert(d.end(), {0xE2, 0x96, 0x88, 0xFF});
  Font font = LoadPsfFont(WriteGz("v2.psf.gz", d));
  EXPECT_EQ(font.height, 2);
  EXPECT_EQ(font.rows[0xDB][0], 0xF0);
  EXPECT_EQ(font.rows[0xDB][1], 0x0F);
  EXPECT_EQ(font.rows[0xDB][2], 0x00);
}

void ExpectLoadError(const std::string& path) {
  try {
    LoadPsfFont(path);
    ADD_FAILURE() << "no error for " << path;
  } catch (const std::runtime_error& e) {
    std::string what = e.what();
    EXPECT_NE(what.find(path), std::string::npos) << what;
    EXPECT_NE(what.find("console-setup"), std::string::npos) << what;
  }
}

TEST(PsfFont, BadFilesAreClearErrors) {
  ExpectLoadError(::testing::TempDir() + "no-such-dir/Uni2-VGA16.psf.gz");
  ExpectLoadError(WriteGz("empty.psf.gz", {}));
  ExpectLoadError(WriteGz("text.psf.gz", {'h', 'e', 'l', 'l', 'o'}));
  // A version 1 font without a Unicode table, and one cut short.
  std::vector<uint8_t> no_table = {0x36, 0x04, 0x00, 8};
  no_table.resize(4 + 256 * 8);
  ExpectLoadError(WriteGz("notable.psf.gz", no_table));
  std::vector<uint8_t> cut = {0x36, 0x04, 0x02, 16, 0x00};
  ExpectLoadError(WriteGz("cut.psf.gz", cut));
}

}  // namespace
}  // namespace kos
