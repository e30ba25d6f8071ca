// A real editor in a hidden window, with the settings at their defaults.
#pragma once

#include "editor/SciOps.h"
#include "editor/SciSetup.h"
#include "settings/Settings.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

inline void UseDefaultSettings() {
    WindowGeometry geometry;
    LoadSettings("/nonexistent-zorvane-folder/none.ini", "", AppSettings, geometry);
}

class EditorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UseDefaultSettings();
        sci = CreateSciControl(&window);
        ASSERT_NE(sci, nullptr);
    }

    // Puts text in the editor as a freshly loaded document: no undo history.
    void Load(std::string_view text) {
        SCI_SetText(sci, text);
        SCI_EmptyUndoBuffer(sci);
    }
    std::string Text() const { return SCI_GetText(sci); }

    // The document went through exactly one undo step: Undo brings back before, and no
    // further step is left.
    void ExpectOneUndoStepBackTo(std::string_view before) {
        ASSERT_TRUE(SCI_CanUndo(sci));
        SCI_Undo(sci);
        EXPECT_EQ(Text(), before);
        EXPECT_FALSE(SCI_CanUndo(sci));
    }

    QWidget window;
    SciHandle sci = nullptr;
};
