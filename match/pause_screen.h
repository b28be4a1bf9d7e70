// The pause screen (Token 11): entered and left directly from the match, without a fade.
#pragma once

void FramePause();
void PauseInput();
