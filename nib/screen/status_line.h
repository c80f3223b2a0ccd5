// The reserved rows at the top of the screen as the rest of the editor
// drives them: the status line and the text window's clearing.
#pragma once

namespace nib {

// Composes the status line and redraws the reserved rows (nothing while
// pending_key is set).
void update_status();

// Selects the normal text colour and clears the text window.
void clear_text_window();

}  // namespace nib
