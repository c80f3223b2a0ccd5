// Search and replace on the headless screen: one table of texts, patterns
// and options through Ctrl Q Find with the cursor, line and message each
// gives; the search against a plain model over random texts split into
// chunks of every length; the two scans against each other; the replace
// loop's questions, the counts, global replacing and Restore.
#include "nib/commands/search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "nib/base/command_codes.h"
#include "nib/base/edit_buffer.h"
#include "nib/commands/restore.h"
#include "nib/commands/search_commands.h"
#include "nib/commands/search_scan.h"
#include "nib/platform/interrupt.h"
#include "nib/screen/hooks.h"
#include "nib/screen/key_input.h"
#include "nib/screen/screen_state.h"
#include "nib/text/char_class.h"
#include "nib/text/window.h"
#include "tests/nib/menus/menu_fixture.h"
#include "tests/nib/text/store_check.h"

namespace nib::test {
namespace {

// Answers a message that ends in "Press any key". A script whose command is expected to fail needs
// this one key more than a script that succeeds.
constexpr KeyCode kAnyKey = 'x';

// The keys that type `s` into a prompt and end it with Enter.
std::vector<Step> typed(const std::string& s) {
  std::vector<Step> steps;
  for (const char c : s) steps.push_back(key(static_cast<unsigned char>(c)));
  steps.push_back(key(kEnter));
  return steps;
}

// Taking the left side by value lets the answers to several prompts be chained, as in
// typed(pattern) + typed(options) + answer, in the order the command asks for them.
std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The pattern, options, direction and case live in the global search_state, which carries them
// from one command to the next. It is reset on both sides of a test so that neither an earlier
// test nor a later one sees leftover answers.
class Search : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    search_state.reset();
  }
  void TearDown() override {
    search_state.reset();
    MenuTest::TearDown();
  }

  static std::int32_t cursor() { return current_buffer.cursor_offset; }
  // The line as the window's own bookkeeping gives it, counted from 0: the top line plus the
  // cursor's row within the window. Compared with text_line, it shows whether a search or
  // replacement moved the cursor without keeping top_line and cursor_row in step.
  static std::int32_t window_line() { return current_buffer.top_line + current_buffer.cursor_row - screen.window_top_row; }
  // The same line worked out from the text alone, by counting the newlines before the cursor. In
  // "one\ntwo\n\nthree foo" offset 15 has three newlines before it, so the line is 3.
  static std::int32_t text_line() {
    const std::string before = buffer_text().substr(0, static_cast<std::size_t>(cursor()));
    return static_cast<std::int32_t>(std::count(before.begin(), before.end(), '\n'));
  }
  // The message row at each wait that was not a prompt, from wait `from` on.
  static std::vector<std::string> messages(std::size_t from = 0) {
    std::vector<std::string> out;
    for (std::size_t i = from; i < waits().size(); ++i) {
      const std::string row = row_text(waits()[i], screen.message_row);
      if (row.find(" : Press") != std::string::npos) out.push_back(row.substr(0, row.find(" : Press")));
    }
    return out;
  }
  // Runs command `code` with the keys typed.
  static int run(int code, const std::vector<Step>& keys) {
    return with_script(keys, [code] {
      switch (code) {
        case CMD_FIND:
        case CMD_FIND_CASE: return find_command(code);
        case CMD_REPLACE: return replace_command();
        case CMD_REPLACE_GLOBAL: return replace_global_command();
        case CMD_SEARCH_ASK:
        case CMD_REPLACE_ASK: return find_with_options_command(code);
        // The commands without a prompt, CMD_SEARCH_NEXT, CMD_SEARCH_LAST and CMD_SEARCH_AGAIN, go
        // this way; they use the pattern and settings already in search_state.
        default: return search_on_command(code);
      }
    });
  }
};

// One row of the table: where the cursor starts, what is typed at the two prompts, and where the
// cursor must end. Offsets and lines count from 0. When found is false the cursor need not be at
// its start, since a count can run out after some occurrences were reached.
struct FindCase {
  const char* name;
  std::string text;
  std::int32_t from;     // the cursor before
  std::string pattern;
  const char* options;
  std::int32_t at;       // the cursor after
  std::int32_t line;     // its line
  bool found;            // false: "String not found"
};

// The filler is a word character on purpose: an "i" right after it is not a whole word, so "$i"
// must refuse it even when the two characters lie in different chunks.
std::string filler(std::size_t n) { return std::string(n, 'x'); }

TEST_F(Search, FindWithOptionsStopsWhereTheTableSays) {
  // A count works by repeated steps. In "a a a a a" from 0 the match at the cursor is passed over,
  // so "3" visits 2, 4 and 6 and stops at 6. In "x a a" a count of 5 visits 2 and 4, then finds no
  // more: the result is not found and the cursor stays at 4. The long texts put the match, or the
  // character beside it that decides a whole word, on either side of offset 2048.
  const FindCase cases[] = {
      {"case matters without U", "Foo foo", 0, "foo", "", 4, 0, true},
      {"U: any mixture of cases", "xx FoO", 0, "fOo", "U", 3, 0, true},
      {"u as well", "xx FOO", 0, "foo", "u", 3, 0, true},
      {"above 127 only itself, even with U", "\xC4\xE4\xC4", 0, "\xC4", "U", 2, 0, true},
      {"$i: not inside int", "x int i;\n", 0, "$i", "", 6, 0, true},
      {"$i: _ is a word character", " i_max i", 0, "$i", "", 7, 0, true},
      {"$i: a digit is one too", " i2 i", 0, "$i", "", 4, 0, true},
      {"$i at the start of the text, backward", "i = 1", 4, "$i", "B", 0, 0, true},
      {"$i at the end of the text", "x = i", 0, "$i", "", 4, 0, true},
      {"$ with U", "x I", 0, "$i", "U", 2, 0, true},
      {"backward from the first character", "abc", 0, "a", "B", 0, 0, false},
      {"a match at the cursor is passed over", "abab", 0, "ab", "", 2, 0, true},
      {"backward: only matches that start before the cursor", "ab ab ab", 4, "ab", "b", 3, 0, true},
      {"a pattern longer than the text", "ab", 0, "abc", "", 0, 0, false},
      {"3 finds the third occurrence", "a a a a a", 0, "a", "3", 6, 0, true},
      {"a count past the last match", "x a a", 0, "a", "5", 4, 0, false},
      {"a count backward", "a a a", 5, "a", "2B", 2, 0, true},
      {"W is accepted", "ab ab", 0, "ab", "wW", 3, 0, true},
      {"the empty pattern", "abc", 1, "", "", 1, 0, false},
      {"a lone $", "a$b $", 0, "$", "", 0, 0, false},
      {"lines counted forward", "one\ntwo\n\nthree foo", 0, "foo", "", 15, 3, true},
      {"lines counted backward", "one\ntwo\nthree foo", 17, "one", "B", 0, 0, true},
      {"a match across a chunk's end", filler(2046) + "\nfoo", 0, "foo", "", 2047, 1, true},
      {"backward across a chunk's end", "foo\n" + filler(2042) + "foo\n", 2051, "foo", "B", 2046, 1, true},
      {"last character in the next chunk", filler(2047) + " i" + "\n", 0, "$i", "", 2048, 0, true},
      {"word check in the next chunk", filler(2046) + " ix i", 0, "$i", "", 2050, 0, true},
      {"word check in the chunk before", filler(2047) + "i i", 0, "$i", "", 2049, 0, true},
  };
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The prompts offer the last answers and a bare Enter accepts them. Without this reset, a row
    // with empty options or an empty pattern would run with those of the row before.
    search_state.reset();
    start(c.text);
    cursor_at(c.from);
    const std::size_t first = waits().size();
    // A search that fails shows its message and waits for a key, so the script must supply one; a
    // search that succeeds reads nothing after the options.
    const std::vector<Step> answer = c.found ? std::vector<Step>{} : std::vector<Step>{key(kAnyKey)};
    EXPECT_EQ(run(CMD_SEARCH_ASK, typed(c.pattern) + typed(c.options) + answer), c.found ? 1 : 0);
    EXPECT_EQ(cursor(), c.at);
    EXPECT_EQ(window_line(), c.line);
    EXPECT_EQ(text_line(), c.line);
    EXPECT_EQ(messages(first), c.found ? std::vector<std::string>{} : std::vector<std::string>{"String not found"});
    EXPECT_EQ(buffer_text(), c.text);
  }
}

// In "2xq" the 2 is taken as a count and x is the first switch not known, so the message shows
// "xq", the options from there on. The cursor staying at 0 shows that the count already read did
// not start a search.
TEST_F(Search, AnUnknownSwitchShowsTheRestOfTheOptionsAndTheHelpAndSearchesNothing) {
  start("a a a");
  // A viewer that only waits for a key, so that the note it opens over stays
  // on the screen; the real one covers the window with the page.
  show_help = [](int) {
    wait_key();
    return 1;
  };
  EXPECT_EQ(run(CMD_SEARCH_ASK, typed("a") + typed("2xq") + std::vector<Step>{key(kAnyKey)}), 0);
  EXPECT_EQ(cursor(), 0);
  ASSERT_FALSE(waits().empty());
  EXPECT_EQ(row_text(waits().back(), screen.message_row), "Unknown switch :  xq  : Press any key");
}

TEST_F(Search, ThePromptsOfferTheLastAnswers) {
  start("ab ab ab");
  // Nothing before the cursor: not found.
  run(CMD_REPLACE_ASK, typed("ab") + typed("X") + typed("B") + std::vector<Step>{key(kAnyKey)});
  run(CMD_SEARCH_ASK, {key(kEnter), key(kEnter), key(kAnyKey)});  // "ab" and "B" again
  EXPECT_EQ(search_state.pattern, std::string("ab"));
  EXPECT_EQ(search_state.last_options, std::string("B"));
  // A plain find drops the backward direction left by the "B" above: the next search goes forward
  // from 0 to the match at 3, though last_options held "B".
  run(CMD_FIND, {key(kEnter)});
  EXPECT_EQ(search_state.pattern, std::string("ab"));
  EXPECT_EQ(run(CMD_SEARCH_NEXT, {}), 1);
  EXPECT_EQ(cursor(), 3);
  EXPECT_EQ(run(CMD_REPLACE, {key(kEnter)}), 1);  // "X" offered
  EXPECT_EQ(buffer_text(), "ab X ab");
}

// The matches stand at 0, 3, 6 and 9. After CMD_FIND_CASE the search stops at 6 on "Ab", so that
// command ignores case; after CMD_FIND it goes from 3 straight to 9, so that one is exact.
// CMD_SEARCH_LAST also turns the direction round, and CMD_SEARCH_AGAIN then follows it backward.
TEST_F(Search, FindAndCaseSetTheCaseAndNextLastAndAgainGoOn) {
  start("AB ab Ab ab");
  EXPECT_EQ(run(CMD_FIND_CASE, typed("ab")), 1);
  EXPECT_EQ(cursor(), 0);  // no search yet
  EXPECT_EQ(run(CMD_SEARCH_NEXT, {}), 1);
  EXPECT_EQ(cursor(), 3);
  EXPECT_EQ(run(CMD_SEARCH_AGAIN, {}), 1);
  EXPECT_EQ(cursor(), 6);
  EXPECT_EQ(run(CMD_SEARCH_LAST, {}), 1);
  EXPECT_EQ(cursor(), 3);
  EXPECT_EQ(run(CMD_SEARCH_AGAIN, {}), 1);  // backward now
  EXPECT_EQ(cursor(), 0);
  EXPECT_EQ(run(CMD_FIND, typed("ab")), 1);
  EXPECT_EQ(run(CMD_SEARCH_NEXT, {}), 1);
  EXPECT_EQ(cursor(), 3);
  EXPECT_EQ(run(CMD_SEARCH_NEXT, {}), 1);
  EXPECT_EQ(cursor(), 9);
  EXPECT_EQ(run(CMD_SEARCH_NEXT, {key(kAnyKey)}), 0);
  EXPECT_EQ(cursor(), 9);
  EXPECT_EQ(messages(), std::vector<std::string>{"String not found"});
}

TEST_F(Search, ABreakStopsTheSearchWithItsMessage) {
  start(" ab");
  // Only the first character is set; the reset in SetUp has left the rest of the pattern empty.
  // The text has a match at 1, so a cursor still at 0 shows that the pending break won over the
  // search.
  search_state.pattern[0] = 'a';
  set_interrupt_flag(INTERRUPT_BREAK);
  EXPECT_EQ(with_script({key(kEsc)}, [] { return search_forward(); }), 0);
  EXPECT_EQ(cursor(), 0);
  EXPECT_EQ(messages(), std::vector<std::string>{"Command interrupted"});
}

// --- the search against a model ----------------------------------------

// The model: the first start from `lo` on (or the last start up to `hi`) at
// which `pat` matches `text`, folded and as a whole word as asked; -1.
bool model_word(const std::string& t, std::size_t at, std::size_t m) {
  // Either end of the text counts as a word boundary, so a match at offset 0 or one ending with
  // the text can be a whole word.
  const bool before = at > 0 && is_word_char(t[at - 1]);
  const bool after = at + m < t.size() && is_word_char(t[at + m]);
  return !before && !after;
}
bool model_match(const std::string& t, std::size_t at, const std::string& pat, bool fold, bool word) {
  if (at + pat.size() > t.size()) return false;
  for (std::size_t i = 0; i < pat.size(); ++i) {
    // Bytes above 127 would be negative as a signed char and index outside kFoldTable, hence the
    // casts.
    const auto a = static_cast<unsigned char>(t[at + i]), b = static_cast<unsigned char>(pat[i]);
    if (fold ? kFoldTable[a] != kFoldTable[b] : a != b) return false;
  }
  return !word || model_word(t, at, pat.size());
}

// The text of buffer 1 put together from its pieces inserted in a random
// order, each at its place among those already there, so that its chunks
// have every length; the window then at the start.
void build_text(const std::string& text, std::mt19937& rng) {
  fresh_store("");
  std::vector<std::pair<std::size_t, std::size_t>> pieces;  // start and length in `text`
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = std::min<std::size_t>(text.size() - i, 1 + rng() % 6);
    pieces.emplace_back(i, n);
    i += n;
  }
  std::shuffle(pieces.begin(), pieces.end(), rng);
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    // Adds up the lengths of the pieces already inserted that start earlier in the text. With
    // pieces (0,3), (3,2) and (5,4) inserted in the order 5, 0, 3, the places are 0, 0 and 3, and
    // the text comes out in its proper order.
    std::size_t at = 0;  // the pieces already in that come before this one
    for (std::size_t j = 0; j < k; ++j) {
      if (pieces[j].first < pieces[k].first) at += pieces[j].second;
    }
    put_cursor(static_cast<std::int32_t>(at));
    text_insert(static_cast<std::int32_t>(pieces[k].second), text.data() + pieces[k].first);
  }
  text_start();
}

TEST_F(Search, EveryOccurrenceIsFoundWhereverTheChunksEnd) {
  // The fixed seed makes each run try the same texts, so a failing round can be repeated.
  std::mt19937 rng(12);
  // Few characters, so that matches are frequent: two cases of one letter for folding, the
  // underscore and the space for word checks, a newline for the line count, and a byte above 127.
  const std::string alphabet = "aAb_ \n\xE4";
  auto random_string = [&](std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += alphabet[rng() % alphabet.size()];
    return s;
  };
  start("");
  for (int round = 0; round < 3000; ++round) {
    const std::string text = random_string(rng() % 40);
    const std::string working = random_string(1 + rng() % 5);
    const bool fold = rng() % 2, word = rng() % 3 == 0, backward = rng() % 2, from_cursor = rng() % 4 == 0;
    const auto from = static_cast<std::int32_t>(text.empty() ? 0 : rng() % (text.size() + 1));
    SCOPED_TRACE("round " + std::to_string(round));
    build_text(text, rng);
    ASSERT_EQ(buffer_text(), text);
    ASSERT_EQ(store_violation(), "");  // (chunks of at most 4 characters in the small build)
    cursor_at(from);
    const std::int32_t before = cursor();  // (cursor_at never goes onto the end of the text)
    search_state.reset();
    const std::string pattern = (word ? "$" : "") + working;
    // The copy adds no terminator, so it relies on the reset just before it having cleared the
    // array; otherwise the tail of a longer earlier pattern would be searched for too.
    std::copy(pattern.begin(), pattern.end(), search_state.pattern);
    search_state.ignore_case = fold;

    std::int32_t expect = -1;
    if (backward) {
      // Backward, a match must start before the cursor but may reach over it, so the model tries
      // starts from before - 1 down to 0.
      for (std::int32_t s = before - 1; s >= 0 && expect < 0; --s) {
        if (model_match(text, static_cast<std::size_t>(s), working, fold, word)) expect = s;
      }
    } else {
      // Forward, the match at the cursor counts only when from_cursor is set; the replace loop
      // needs that to see an occurrence directly after the text it has just inserted.
      for (auto s = static_cast<std::size_t>(before + (from_cursor ? 0 : 1)); s < text.size() && expect < 0; ++s) {
        if (model_match(text, s, working, fold, word)) expect = static_cast<std::int32_t>(s);
      }
    }
    const int found = backward ? search_backward() : search_forward(from_cursor);
    EXPECT_EQ(found, expect >= 0 ? 1 : 0) << "'" << text << "' '" << pattern << "' from " << before;
    EXPECT_EQ(cursor(), expect >= 0 ? expect : before) << "'" << text << "' '" << pattern << "' from " << before;
    EXPECT_EQ(window_line(), text_line());
    // After a hit, match_at must give the length without the leading "$". After a miss the cursor
    // may still stand on a match that was passed over, so nothing is demanded there and the value
    // is compared with itself.
    EXPECT_EQ(match_at(current_buffer.cursor), expect >= 0 ? static_cast<int>(working.size()) : match_at(current_buffer.cursor));
    // Stops at the first failing round, so that its text and pattern are not buried under later
    // ones.
    if (HasFailure()) return;
  }
}

TEST_F(Search, TheSkipLoopAndTheWideScanGiveTheSameAnswers) {
  std::mt19937 rng(34);
  const std::string alphabet = "abAB\xE4\xC4 ";
  for (int round = 0; round < 20000; ++round) {
    std::string buf;
    const std::size_t n = rng() % 90;
    for (std::size_t i = 0; i < n; ++i) buf += alphabet[rng() % alphabet.size()];
    std::string pat;
    const int m = 1 + static_cast<int>(rng() % 6);
    for (int i = 0; i < m; ++i) pat += alphabet[rng() % alphabet.size()];
    const bool fold = rng() % 2;
    // The number of offsets at which the pattern fits. With 10 characters and a pattern of 3 it is
    // 8, offsets 0 to 7; the scans may not be given a start beyond that.
    const int starts = static_cast<int>(buf.size()) - m + 1;
    if (starts <= 0) continue;
    const int lo = static_cast<int>(rng() % static_cast<unsigned>(starts));
    // hi is exclusive and may equal lo, so empty ranges are tried too, for which both scans must
    // give -1.
    const int hi = lo + static_cast<int>(rng() % static_cast<unsigned>(starts - lo + 1));
    int first = -1, last = -1;
    for (int i = lo; i < hi; ++i) {
      if (model_match(buf, static_cast<std::size_t>(i), pat, fold, false)) {
        if (first < 0) first = i;
        last = i;
      }
    }
    // A prepared pattern serves one direction, chosen by the last argument of prepare_scan, so the
    // first-match and last-match scans each get their own.
    ScanPattern forward, backward;
    prepare_scan(forward, pat.data(), m, fold, false);
    prepare_scan(backward, pat.data(), m, fold, true);
    SCOPED_TRACE("'" + buf + "' '" + pat + "'" + (fold ? " folded" : ""));
    ASSERT_EQ(skip_scan_first(forward, buf.data(), lo, hi), first);
    ASSERT_EQ(wide_scan_first(forward, buf.data(), lo, hi), first);
    ASSERT_EQ(skip_scan_last(backward, buf.data(), lo, hi), last);
    ASSERT_EQ(wide_scan_last(backward, buf.data(), lo, hi), last);
  }
}

// --- replacing ------------------------------------------------------------

TEST_F(Search, AskingReplacesOnYSkipsOnNAndStopsOnEsc) {
  // The questions come at 1, 3, 6 and 8, since each replacement shortens the text by one
  // character. Esc leaves the occurrence at 8 and the one after it as they were, and the command
  // still returns 1.
  start(" ab ab ab ab ab");
  EXPECT_EQ(run(CMD_REPLACE_ASK, typed("ab") + typed("X") + typed("G") +
                                     std::vector<Step>{key('y'), key('n'), key('y'), key(kEsc)}),
            1);
  EXPECT_EQ(buffer_text(), " X ab X ab ab");
  EXPECT_EQ(messages(), std::vector<std::string>(4, "Replace (y/n)"));
  EXPECT_EQ(cursor(), 8);  // on the occurrence Esc left
}

TEST_F(Search, NoAskingWithGlobalOrACountAsksOnceThenReplacesAdjacentOccurrencesToo) {
  struct Case {
    const char* options;
    std::vector<Step> answers;
    const char* result;
    std::vector<std::string> questions;
  };
  const std::vector<std::string> once = {"Continue replacement without asking (y/n)"};
  // The single question comes before anything is replaced, so "n" leaves the text whole. "N"
  // without G or a count replaces one occurrence and has nothing to ask. In "abab" the second
  // match begins exactly where the first replacement ends, so the loop has to look at the cursor
  // itself.
  const Case cases[] = {
      {"NG", {key('y')}, " XX\nX X", once},
      {"ng", {key('n')}, " abab\nab ab", once},
      {"N2", {key(kEnter)}, " XX\nab ab", once},  // Enter answers yes
      {"N", {}, " Xab\nab ab", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    search_state.reset();
    start(" abab\nab ab");
    const std::size_t first = waits().size();
    EXPECT_EQ(run(CMD_REPLACE_ASK, typed("ab") + typed("X") + typed(c.options) + c.answers), 1);
    EXPECT_EQ(buffer_text(), c.result);
    EXPECT_EQ(messages(first), c.questions);
    EXPECT_EQ(window_line(), text_line());
    EXPECT_EQ(store_violation(), "");
  }
}

TEST_F(Search, AgainWhileReplacingAsksAboutTheNextOccurrence) {
  start(" ab ab ab");
  run(CMD_REPLACE_ASK, typed("ab") + typed("X") + typed("") + std::vector<Step>{key('y')});
  EXPECT_EQ(buffer_text(), " X ab ab");
  // The replace command has left search_state in replacing mode, so going on asks about the next
  // occurrence and replaces it instead of just moving there.
  EXPECT_EQ(run(CMD_SEARCH_AGAIN, {key('y')}), 1);
  EXPECT_EQ(buffer_text(), " X X ab");
}

// The replacement contains the pattern. The loop ends because it goes on after the inserted text;
// starting inside it, it would find its own output again and again. Four letters are doubled, so
// the 7 characters become 11 and the cursor ends at 11.
TEST_F(Search, GlobalReplaceOfALetterByItselfDoubledEnds) {
  start("a ba\naa");
  EXPECT_EQ(run(CMD_FIND, typed("a")), 1);
  EXPECT_EQ(run(CMD_REPLACE_GLOBAL, typed("aa")), 1);  // from the a at the cursor on
  EXPECT_EQ(buffer_text(), "aa baa\naaaa");
  EXPECT_EQ(cursor(), 11);
  EXPECT_EQ(window_line(), 1);
  EXPECT_EQ(store_violation(), "");
}

TEST_F(Search, GlobalReplaceBackwardAndOfAdjacentOccurrences) {
  start("abab ab");
  run(CMD_FIND, typed("ab"));
  EXPECT_EQ(run(CMD_REPLACE_GLOBAL, typed("X")), 1);
  EXPECT_EQ(buffer_text(), "XX X");
  start("ab abab");
  cursor_at(5);
  run(CMD_FIND, typed("ab"));
  // Set after CMD_FIND, which would put the direction back to forward. The matches are at 0, 3 and
  // 5, and the one under the cursor at 5 is replaced first, then 3, then 0.
  search_state.backward = true;
  EXPECT_EQ(run(CMD_REPLACE_GLOBAL, typed("X")), 1);
  EXPECT_EQ(buffer_text(), "X XX");
  EXPECT_EQ(cursor(), 0);
}

TEST_F(Search, ReplaceNeedsAMatchAtTheCursor) {
  start("ab ab");
  run(CMD_FIND, typed("ab"));
  cursor_at(1);
  EXPECT_EQ(run(CMD_REPLACE, typed("X")), 0);
  EXPECT_EQ(buffer_text(), "ab ab");
  search_state.pattern[0] = '\0';
  cursor_at(0);
  // An empty pattern gives -1, while a pattern that does not match at the cursor made the command
  // above return 0; the text is left alone in both cases.
  EXPECT_EQ(replace_at_cursor("X"), -1);
  EXPECT_EQ(buffer_text(), "ab ab");
}

// The case is ignored here, so "Two" matches the pattern "two"; Restore must bring back the bytes
// of the text with their capital, not the pattern. Forward, the cursor ends behind the 8 new
// characters, at 4 + 8 = 12; backward it stays at 4. The recorded replacement length is 0 once it
// has been undone.
TEST_F(Search, RestoreRightAfterAReplacementGivesTheOriginalBytesBack) {
  for (const bool backward : {false, true}) {
    SCOPED_TRACE(backward ? "backward" : "forward");
    const std::string text = "one Two\nthree two";
    start(text);
    run(CMD_FIND_CASE, typed("two"));
    search_state.backward = backward;
    cursor_at(4);
    EXPECT_EQ(run(CMD_REPLACE, typed("2nd word")), 1);
    EXPECT_EQ(buffer_text(), "one 2nd word\nthree two");
    EXPECT_EQ(cursor(), backward ? 4 : 12);
    EXPECT_EQ(restore_deletion(), 1);
    EXPECT_EQ(buffer_text(), text);
    EXPECT_EQ(cursor(), 4);
    EXPECT_EQ(commands_state.last_replacement_len, 0);
    EXPECT_EQ(store_violation(), "");
  }
}

// The character before the cursor equals the replacement but is not the one inserted. Restore must
// go by the place of the replacement, not just by matching text, or it would take this X out as
// well.
TEST_F(Search, RestoreElsewhereLeavesTheSameTextAlone) {
  start("ab ab X");
  run(CMD_FIND, typed("ab"));
  run(CMD_REPLACE, typed("X"));  // "X ab X", the cursor after the new X
  cursor_at(6);                  // after the other X, at the end of the text
  EXPECT_EQ(restore_deletion(), 1);
  EXPECT_EQ(buffer_text(), "X ab Xab");  // only the replaced text comes back
}

}  // namespace
}  // namespace nib::test
