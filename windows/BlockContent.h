#pragma once
// What the block-content page needs to know of blocks: which page edits a block, and the list
// rule of the input and output edits.

#include <QString>

#include <string>
#include <vector>

class TTVCBProjectObject;

// Pages of the block-content notebook, one per kind of content.
enum TBlockPage : int {
  bpAssign = 0,
  bpBreakpoint = 1,
  bpComment = 2,
  bpInput = 3,
  bpOutput = 4,
  bpCondition = 5,
  bpFor = 6,
  bpCall = 7,
  bpSection = 8,
};
inline constexpr int BlockPageCount = 9;

// The page that edits the block, or -1 for kinds without content (raise, try, on, continue,
// break) and for the start/stop block.
int BlockPageOf(const TTVCBProjectObject* block);

// The list edits: the text is cut at every ";" (quotes are not looked at), each piece trimmed,
// empty pieces dropped.
std::vector<std::string> SplitItemList(const QString& text);
// The items joined with "; ", as the edit shows them.
QString JoinItemList(const std::vector<std::string>& items);

// Trimmed as the block fields keep their texts (bytes up to 32 removed at both ends).
std::string TrimmedUtf8(const QString& text);
