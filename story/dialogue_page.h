// The dialogue scenes' text box (one to three lines, the newest typed on) and the location
// picture with its caption word.
#pragma once

struct CaptionSpan;

// x of the lines and y of the three rows of the text box.
constexpr int kDialogueTextX = 67;
constexpr int kDialogueRowY[3] = {441, 481, 521};

void DrawDialoguePage();
void DrawLocationCaption(const CaptionSpan* spans, int count);
