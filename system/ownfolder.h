// SPDX-License-Identifier: MIT
// Whether a folder or file is the user's own: one rule for every place the program trusts.
#pragma once

#include <QString>

#include <sys/stat.h>

// The user's own: it belongs to the account the program runs as (the effective user, whose
// files the program makes) and no other account can write to it (no write bit for the group or
// for others). Only then can no other account have put something there, or replace it: what it
// holds is trusted as the program's own, whoever may read it. Judged on what was opened
// (fstat) or on the path itself, no link followed (lstat), never on a name looked up again.
//
// Why not, in a few words, or empty when it is the user's own.
QString notOwnWhy(const struct stat &status);
inline bool isOwn(const struct stat &status) { return notOwnWhy(status).isEmpty(); }
