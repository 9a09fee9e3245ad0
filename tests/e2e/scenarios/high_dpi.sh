# At 150 % (144 DPI, in a prefix of its own) every window of setup is its table scaled by
# 1.5: client sizes and control rectangles (lengths here at 96 DPI, each within a pixel),
# the fonts of the text boxes (the one font the driver can measure in another program: the
# Wine form tests check every control's), and the backdrop's stripes over the scaled height. The keyboard works as at 96 DPI:
# Escape does nothing, Tab moves on, Enter presses the focused button, all the way through.
FRESH_PREFIX=1

prepare() {
  set_dpi 144
  old_bytes vlm2core.dll >"$SYS/vlm2core.dll"  # one file-exists prompt
}

steps() {
  cat <<'STEPS'
layout-dpi 144
wait-window "Vellmar Development System, 2.0 Setup"
expect-rect "Vellmar Development System, 2.0 Setup" static#1 16 16 321 73
expect-rect "Vellmar Development System, 2.0 Setup" "Setup" 192 72 121 17
expect-rect "Vellmar Development System, 2.0 Setup" "Cancel" 336 72 121 17
expect-stripes "Vellmar Development System, 2.0 Setup" 251 5
expect-focus "Vellmar Development System, 2.0 Setup" "Setup"
press "Vellmar Development System, 2.0 Setup" Escape
expect-windows 1
press "Vellmar Development System, 2.0 Setup" Enter
wait-window "Software Agreement"
expect-client "Software Agreement" 444 316
expect-rect "Software Agreement" edit#1 16 8 409 241
expect-font "Software Agreement" edit#1 "Arial" 9.75 bold
expect-rect "Software Agreement" "I Agree" 88 264 97 25
expect-rect "Software Agreement" "Cancel" 248 264 105 25
expect-focus "Software Agreement" edit#1
press "Software Agreement" Escape
expect-windows 2
press "Software Agreement" Tab
expect-focus "Software Agreement" "I Agree"
press "Software Agreement" Enter
wait-window "Browse"
expect-client "Browse" 443 251
expect-rect "Browse" static#1 8 88 193 17
expect-rect "Browse" edit#1 208 88 177 19
expect-rect "Browse" static#2 8 128 193 17
expect-rect "Browse" edit#2 208 128 177 19
expect-font "Browse" edit#1 "MS Sans Serif" 8.25 bold
expect-font "Browse" edit#2 "MS Sans Serif" 8.25 bold
expect-rect "Browse" static#3 208 152 169 41
expect-rect "Browse" static#4 56 32 337 33
expect-rect "Browse" static#5 48 8 345 17
expect-rect "Browse" "Restore Defaults" 176 64 105 17
expect-rect "Browse" button#4 384 88 57 17
expect-rect "Browse" button#5 384 128 57 17
expect-rect "Browse" "Install!" 56 216 145 25
expect-rect "Browse" "Cancel" 232 216 145 25
expect-focus "Browse" edit#1
press "Browse" Escape
expect-windows 2
press "Browse" Tab
expect-focus "Browse" edit#2
press "Browse" Tab
expect-focus "Browse" "Install!"
press "Browse" Enter
STEPS
  confirm 'C:\Windows\System\\' 'C:\Vellmar2\\'
  cat <<'STEPS'
wait-window "File Exists"
expect-client "File Exists" 323 138
expect-rect "File Exists" static#1 64 64 185 25
expect-rect "File Exists" static#2 8 8 305 73
expect-rect "File Exists" "Yes" 8 112 97 25
expect-rect "File Exists" "Yes to All" 112 112 97 25
expect-rect "File Exists" "No" 216 112 97 25
expect-focus "File Exists" "Yes"
press "File Exists" Escape
expect-focus "File Exists" "Yes"
press "File Exists" Tab
press "File Exists" Tab
expect-focus "File Exists" "No"
press "File Exists" Enter
wait-gone "File Exists"
STEPS
  archive_notice
  setup_complete
}

check() {
  kept_old "$SYS/vlm2core.dll"
  installed vlm2ui.dll vlm2help.dat
  shortcuts_placed
  archive_started_with 'zip C:\Vellmar2\ -directories -overwrite'
}
