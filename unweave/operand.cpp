/*
 * Turns operand fields of the current segment's code into assembler text, with the names of
 * publics, externals, segments and groups where a fixup or a symbol gives one. The text writers
 * read the field's word from the image, add the displacement of its fixup, and choose the wording
 * by the fixup's frame and target. They share the global current, so set_current_segment must run
 * before them. Publics are found by binary search in the sorted table of objmod. Writing a
 * generated label in word_text also marks it in its segment's codeaddr bits, and the unmarked_
 * functions find such labels before they are marked.
 */
#include "unweave/operand.h"

#include <algorithm>

#include "tk/check.h"
#include "unweave/fixup.h"
#include "unweave/out.h"

namespace {
constexpr const char* kModule = "unweave";

const char* external_name(unsigned n) {
  ext_rec* e = ext_at(n);
  return e ? e->name : nullptr;
}

// The fixup on the field at o, and the field's word with its displacement.
const fix_rec* field(std::uint32_t o, std::uint16_t* d) {
  const fix_rec* f = fix_find(o, current.segidx);
  *d = image_word(o);
  // The sum wraps at 16 bits: a word of FFFEh with displacement 4 gives 2.
  if (f) *d = static_cast<std::uint16_t>(*d + f->targdisp);
  return f;
}

void bracket_hex(Text& t, std::uint16_t v) { t.add("[0").hex(v).add("h]"); }

// "[" number "]" after a symbol, for a distance that is not 0.
void add_distance(Text& t, std::uint16_t d) {
  if (d == 0) return;
  t.add('[');
  number_text(t, d);
  t.add(']');
}

// Offsets past the end of the bit vector are dropped, as are segments without one.
void mark_label(seg_rec* s, std::uint16_t d) {
  if (s && s->codeaddr && d < vec_numbits(s->codeaddr)) vec_set_bit(d, s->codeaddr);
}

// A public of the segment exactly at d, else null.
const pub_rec* pub_exact(unsigned segidx, std::uint16_t d) {
  // pub_nearest overwrites d, here a local copy, with the distance; only 0 together with a symbol
  // means an exact hit.
  const pub_rec* p = pub_nearest(segidx, &d);
  return p && d == 0 ? p : nullptr;
}

// size, blank, frame text, then the nearest public with its distance, or a
// generated label (marked for the writer of the target segment).
void label_form(Text& t, const char* size, const char* frame, unsigned target, std::uint16_t d) {
  t.add(size).add(' ').add(frame);
  // On a hit d becomes the distance: a public at 100h and d 105h give the name and [5]. On a miss
  // d keeps the full offset, which the label below needs.
  if (const pub_rec* n = pub_nearest(target, &d)) {
    t.add(n->name);
    add_distance(t, d);
    return;
  }
  seg_rec* s = seg_at(target);
  mark_label(s, d);
  if (s && s->prefix) t.add(s->prefix);
  t.hex(d);
}

const char* location_size_word(unsigned location) {
  switch (location) {
    case 0:
    case 4: return "byte";
    case 1: return "offset";
    case 2: return "seg";
    default: return "";  // pointer, loader offset, and the undefined 6 and 7
  }
}

// Target text of a branch: a public of this segment exactly there, else a label.
void target_text(Text& t, std::uint16_t d) {
  if (const pub_rec* p = pub_exact(current.segidx, d))
    t.add(p->name);
  else
    t.add('L').hex(d);
}

// The segment a far branch goes to: its fixup's target segment, else this one.
unsigned far_target_segment(const fix_rec* f) {
  // An index other than the current one is returned only after seg_at has found its segment;
  // branch_target_text relies on this.
  return f && fix_target_method(f) == FIX_SEGMENT && seg_at(f->td) ? f->td : current.segidx;
}

}  // namespace

bool short_target_named(std::uint16_t target) {
  const seg_rec* s = current.seg;
  if (!s) return false;
  // This offset is decided by the publics alone, without the label bits.
  if (target == s->datatop) return pub_exact(current.segidx, target) != nullptr;  // a symbol just past the code
  const std::uint16_t* labels = s->datalabel;
  return labels && target < vec_numbits(labels) && vec_test_bit(target, labels);
}

// A public at the target is named only if short_target_named agrees; otherwise the L form is
// written even where a public exists.
void short_target_text(Text& t, std::uint16_t target) {
  if (short_target_named(target))
    target_text(t, target);
  else
    t.add('L').hex(target);
}

namespace {
void branch_target_text(Text& t, std::uint32_t o, bool near) {
  std::uint16_t d;
  const fix_rec* f = field(o, &d);
  if (f && fix_frame_method(f) == 2) {
    if (const char* e = external_name(f->fd))
      t.add(e);
    else
      t.add('L').hex(d);
    return;
  }
  // A near word counts from the end of its two bytes: a field at 101h holding 10h leads to 10h +
  // 101h + 2 = 113h. The cast makes backward branches wrap correctly.
  if (near && (!f || fix_segment_relative(f))) d = static_cast<std::uint16_t>(d + o + 2);
  unsigned segidx = near ? current.segidx : far_target_segment(f);
  if (segidx == current.segidx) return target_text(t, d);
  // Into another segment: its symbol, or its label, not one of this segment.
  const seg_rec* s = seg_at(segidx);
  if (const pub_rec* p = pub_exact(segidx, d))
    t.add(p->name);
  else
    t.add(s->prefix ? s->prefix : "L").hex(d);
}
}  // namespace

namespace {
// True exactly where mark_label would set a new bit.
bool unmarked(const seg_rec* s, std::uint16_t d) {
  return s && s->codeaddr && d < vec_numbits(s->codeaddr) && !vec_test_bit(d, s->codeaddr);
}

// Whether segment t has a symbol at or below d, that is, pub_nearest finds one.
bool symbol_at_or_below(unsigned t, std::uint16_t d) {
  if (!objmod.pub_start || t > static_cast<unsigned>(objmod.segmenttop)) return false;
  unsigned first = objmod.pub_start[t];
  // The publics of a segment are sorted by offset, so its first one decides.
  return first != objmod.pub_start[t + 1] && objmod.pub_sorted[first]->offset <= d;
}
}  // namespace

// Uses the rule of label_form: any public at or below the offset names it, so no label is
// generated. *at is left unset when the fixup has no label form.
seg_rec* unmarked_word_label(const fix_rec* f, std::uint16_t* at) {
  if (!fix_label_form(f)) return nullptr;
  seg_rec* s = seg_at(f->td);
  *at = static_cast<std::uint16_t>(image_word(f->offset) + f->targdisp);
  return unmarked(s, *at) && !symbol_at_or_below(f->td, *at) ? s : nullptr;
}

// Unlike word labels, a branch takes only a public exactly at the target, so one below it does not
// rule out a label.
seg_rec* unmarked_far_target_label(const fix_rec* f, std::uint16_t* at) {
  if (fix_frame_method(f) == FIX_EXTERNAL) return nullptr;
  unsigned segidx = far_target_segment(f);
  seg_rec* s = seg_at(segidx);
  *at = static_cast<std::uint16_t>(image_word(f->offset) + f->targdisp);
  return unmarked(s, *at) && !pub_exact(segidx, *at) ? s : nullptr;
}

CurrentSegment current;

void set_current_segment(unsigned segidx) {
  current.segidx = segidx;
  current.seg = seg_at(segidx);
}

void number_text(Text& t, std::uint16_t v) {
  if (v < 10)
    t.dec(v);
  else
    t.add('0').hex(v).add('h');
}

// Returns the first public at or above offset, which may be *end, so compare before reading it.
// Without a table or for an index past segmenttop both pointers are null.
pub_rec** pub_first_at(unsigned segidx, std::uint32_t offset, pub_rec*** end) {
  if (!objmod.pub_start || segidx > static_cast<unsigned>(objmod.segmenttop)) {
    *end = nullptr;
    return nullptr;
  }
  pub_rec** first = objmod.pub_sorted + objmod.pub_start[segidx];
  *end = objmod.pub_sorted + objmod.pub_start[segidx + 1];
  return std::lower_bound(first, *end, offset, [](const pub_rec* p, std::uint32_t o) { return p->offset < o; });
}

// With publics at 10h and 20h, offset 25h returns the second and leaves 5; offset 8 returns null
// and stays 8.
const pub_rec* pub_nearest(unsigned segidx, std::uint16_t* offset) {
  pub_rec** end;
  pub_rec** at = pub_first_at(segidx, *offset, &end);
  if (at != end && (*at)->offset == *offset) {
    *offset = 0;
    return *at;
  }
  // Null must be tested first, since pub_start may be missing then. If at is *end, the element
  // before it is still the segment's last public.
  if (!at || at == objmod.pub_sorted + objmod.pub_start[segidx]) return nullptr;
  const pub_rec* below = at[-1];  // greatest offset below; the last of its equals in list order
  *offset = static_cast<std::uint16_t>(*offset - below->offset);
  return below;
}

void direct_address_text(Text& t, std::uint32_t o) {
  std::uint16_t d;
  const fix_rec* f = field(o, &d);
  const char* prefix = "";
  const char* name = nullptr;
  if (f) {
    switch (f->lcfd & 0xFF) {
      case 0x20:
      case 0x21: name = external_name(f->fd); break;
      case 0x00:
        if (const pub_rec* p = pub_nearest(f->td, &d))
          name = p->name;
        else
          prefix = seg_name(f->fd);
        break;
      case 0x01: prefix = seg_name(f->fd); break;
      case 0x10:
        if (const pub_rec* p = pub_nearest(f->td, &d)) {
          name = p->name;
          break;
        }
        t.add(grp_name(f->fd)).add(':').add(seg_name(f->td));
        bracket_hex(t, d);
        return;
      case 0x11: prefix = grp_name(f->fd); break;
      case 0x02:
      case 0x12:
      case 0x22: name = external_name(f->td); break;
      default: TK_CHECK(0, "0");
    }
  }
  // Here d is the distance from the name, and 0 needs no brackets. Without a name the brackets
  // stay even for 0, since they show a memory operand.
  if (name && d == 0) {
    t.add(name);
    return;
  }
  t.add(prefix).add(name ? name : "");
  bracket_hex(t, d);
}

void word_text(Text& t, std::uint32_t o) {
  std::uint16_t d;
  const fix_rec* f = field(o, &d);
  if (!f) return number_text(t, d);
  const char* size = location_size_word(fix_location(f));
  switch (f->lcfd & 0xFF) {
    case 0x11: t.add(grp_name(f->fd)); return;
    case 0x20:
    case 0x21:
    case 0x22: {
      const char* e = external_name(f->fd);
      t.add(size).add(' ').add(e ? e : "");
      add_distance(t, d);
      return;
    }
    case 0x02:
    case 0x12: {
      const char* e = external_name(f->td);
      t.add(size).add(' ').add((f->lcfd & 0xFF) == 0x02 ? seg_name(f->fd) : grp_name(f->fd)).add(':').add(e ? e : "");
      add_distance(t, d);
      return;
    }
    case 0x10: {
      Text frame;
      frame.add(grp_name(f->fd)).add(':');
      return label_form(t, size, frame.s, f->td, d);
    }
    case 0x00:
    case 0x01: return label_form(t, size, "", f->td, d);
    default:
      // Reaching this prints a message besides the operand text; word_text_reports must list the
      // same codes as this switch to predict it.
      out_printf("f->lcfd = x%x\n", f->lcfd);
      number_text(t, d);
  }
}

bool word_text_reports(std::uint32_t o) {
  const fix_rec* f = fix_find(o, current.segidx);
  if (!f) return false;
  switch (f->lcfd & 0xFF) {  // the codes word_text writes as text
    case 0x00:
    case 0x01:
    case 0x02:
    case 0x10:
    case 0x11:
    case 0x12:
    case 0x20:
    case 0x21:
    case 0x22: return false;
    default: return true;
  }
}

void near_target_text(Text& t, std::uint32_t o) { branch_target_text(t, o, true); }
// Only the offset word at o is read; the segment comes from the fixup, not from the segment word
// in the image.
void far_target_text(Text& t, std::uint32_t o) { branch_target_text(t, o, false); }
