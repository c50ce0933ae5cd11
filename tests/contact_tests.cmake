# SPDX-License-Identifier: MIT
# The contact window: its layout and links with the shell replaced, and once through the real shell.
pexilo_add_test(tst_contact contact)
pexilo_add_test(tst_contact_shell contact)
