#pragma once
// What the tests of rows and of columns that move under an open editor
// share: each case's steps and outcome, and the check that every key keeps
// its value and the edited one holds what was typed.

#include "grid/ExGrid.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <QString>

enum class TEditOutcome { committed, cancelled, stillOpen };

struct TMoveCase {
    const char* name;
    std::function<void(TExStringGrid*)> before;  // done before the edit opens
    std::function<void(TExStringGrid*)> op;      // done while the edit of k3 is open
    TEditOutcome outcome;
};

// Values by key before and after the operation: each key left keeps its
// value, k3 with what was typed, and k3 is gone only with a cancelled edit.
inline void Expect_Values_Kept(const std::map<QString, QString>& original, const std::map<QString, QString>& seen,
                               const QString& typed, TEditOutcome outcome)
{
    const QString edited = QStringLiteral("k3");
    EXPECT_EQ(seen.count(edited), outcome == TEditOutcome::cancelled ? 0u : 1u);
    for (const auto& [key, value] : seen)
        EXPECT_EQ(value, key == edited ? typed : original.at(key)) << key.toStdString();
}
