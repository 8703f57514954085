"""Journeys through the program as a screen reader walks it over AT-SPI. Run by
ScreenReaderSession.sh, which gives them a display, a session bus and the accessibility bus."""

import base64
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from screen_reader import (DESKTOP_COORDS, Program, children, find, find_all, focused_node,  # noqa: E402
                           role, showing, states, text_of, wait_for, walk)

GROCERIES = "# Groceries\n\n- milk\n- bread\n\nSee [Recipes](Recipes.md) and [[Agenda]].\n"
THREE_NOTES = {
    "Groceries.md": GROCERIES,
    "Recipes.md": "# Recipes\n\nsoup and bread\n",
    "Agenda.md": "Agenda\n\n- [x] call the bank\n- [ ] water the plants\n",
}


class Journey(unittest.TestCase):
    notes = THREE_NOTES
    extra_files = None

    def setUp(self):
        self.program = Program(self.notes, self.extra_files)
        self.addCleanup(self.program.close)

    def wait(self, what, check):
        try:
            return wait_for(what, check)
        except AssertionError as error:
            raise AssertionError(f"{error}\nthe tree:\n{self.program.tree()}") from None

    def showing_named(self, role_name, name):
        return find(self.program.window, role_name, name, showing)

    def click(self, node):
        """A click in the middle of the node, where the screen reader says it is."""
        box = node.queryComponent().getExtents(DESKTOP_COORDS)
        subprocess.run(["xdotool", "mousemove", "--sync", str(box.x + box.width // 2), str(box.y + box.height // 2),
                        "click", "1"], check=True)

    def open_note(self, title):
        item = self.wait(f"{title} in the list", lambda: self.showing_named("list item", title))

        def is_open():
            return find(self.program.window, "text", "Title", lambda n: showing(n) and text_of(n) == title)
        # A click can come before the window takes clicks; it is given again until it took.
        for _ in range(10):
            self.click(item)
            try:
                return wait_for(f"{title} open", is_open, deadline=6)
            except AssertionError:
                pass
        return self.wait(f"{title} open", is_open)


class ProgramJourney(Journey):
    def test_the_window_and_its_notes_are_on_the_bus(self):
        self.assertEqual(self.program.app.name, "Pennwick")
        self.assertEqual(role(self.program.window), "frame")
        self.assertIsNotNone(self.showing_named("push button", "New Note"))
        notes = self.wait("the list of notes", lambda: self.showing_named("list", "Notes"))
        self.wait("three notes listed", lambda: len(find_all(notes, "list item")) == 3)


class BoardJourney(Journey):
    def board(self):
        # The list is named "Notes" too; the board is the one holding buttons.
        def found():
            return find(self.program.window, name="Notes", where=lambda n: showing(n) and role(n) != "list")
        return self.wait("the board", found)

    def cards(self, board):
        return [c for c in children(board) if role(c) == "push button"]

    def test_cards_are_named_buttons_and_the_focus_follows_the_keys(self):
        self.program.keys("ctrl+2")
        board = self.board()
        cards = self.wait("three cards", lambda: len(self.cards(board)) == 3 and self.cards(board))
        self.assertEqual({c.name for c in cards}, {"Groceries", "Recipes", "Agenda"})
        groceries = next(c for c in cards if c.name == "Groceries")
        self.assertIn("milk", groceries.description)
        for card in cards:
            self.assertTrue({"focusable", "selectable", "showing"} <= states(card), card.name)

        # The board has the keyboard: one card has the focus, and the arrows move it.
        self.wait("the board focused", lambda: "focused" in states(board) or focused_card())

        def focused_card():
            focused = [c for c in self.cards(board) if "focused" in states(c)]
            return focused[0].name if len(focused) == 1 else None

        first = self.wait("one focused card", focused_card)
        self.program.keys("Right")
        second = self.wait("the focus on the next card", lambda: focused_card() not in (None, first) and focused_card())
        self.assertNotEqual(first, second)

        # Space chooses the focused card as a click does.
        self.program.keys("space")
        chosen = self.wait("the focused card selected",
                           lambda: [c.name for c in self.cards(board) if "selected" in states(c)] == [second])
        self.assertTrue(chosen)
        # A card's action opens its note, as Return does.
        card = next(c for c in self.cards(board) if c.name == second)
        actions = card.queryAction()
        self.assertIn("Press", [actions.getName(i) for i in range(actions.nActions)])


# A one-pixel PNG, written without any image tool.
DOT = base64.b64decode("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==")


class ReaderJourney(Journey):
    notes = dict(THREE_NOTES, **{"Groceries.md": "# Groceries\n\n## Shop\n\n- milk\n- bread\n\n"
                                                  "- [x] call the bank\n- [ ] water the plants\n\n"
                                                  "See [Recipes](Recipes.md) and [[Agenda]].\n\n"
                                                  "![chart](Attachments/dot.png)\n\n```\nprint(1)\n```\n"})
    extra_files = {"Attachments/dot.png": DOT}

    def document(self):
        self.open_note("Groceries")
        self.program.keys("ctrl+e")
        return self.wait("the note as a document",
                         lambda: find(self.program.window, "document frame", "Note Text",
                                      lambda n: showing(n) and n.childCount > 1))

    def test_the_note_reads_as_a_document_of_its_blocks(self):
        document = self.document()
        blocks = self.wait("the blocks", lambda: [c for c in children(document) if role(c) != "filler"])
        read = [(role(b), b.name) for b in blocks]
        self.assertEqual(read[:2], [("heading", "Groceries"), ("heading", "Shop")])
        self.assertIn(("list item", "milk"), read)
        self.assertIn(("list item", "bread"), read)
        self.assertIn(("image", "chart"), read)
        self.assertIn(("paragraph", "print(1)"), read)
        done = find(document, "check box", "call the bank")
        open_task = find(document, "check box", "water the plants")
        self.assertIn("checked", states(done))
        self.assertNotIn("checked", states(open_task))
        # The whole text stays readable at once, as before.
        self.assertIn("See Recipes and Agenda.", text_of(document))
        # The code's copy button is there to press.
        self.assertIsNotNone(find(document, "push button", "Copy the code"))

    def test_links_are_elements_that_open_their_note(self):
        document = self.document()
        links = self.wait("the links", lambda: len(find_all(document, "link")) == 2 and find_all(document, "link"))
        self.assertEqual([link.name for link in links], ["Recipes", "Agenda"])
        self.assertEqual(role(links[0].parent), "paragraph")
        actions = links[0].queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        actions.doAction(names.index("Press"))
        self.wait("Recipes open", lambda: find(self.program.window, "text", "Title",
                                               lambda n: showing(n) and text_of(n) == "Recipes"))


    def test_return_presses_the_focused_copy_button(self):
        document = self.document()
        copy = self.wait("the copy button", lambda: find(document, "push button", "Copy the code"))
        copy.queryComponent().grabFocus()
        self.wait("the copy button focused", lambda: "focused" in states(copy))
        self.program.keys("Return")
        self.wait("the code copied", lambda: self.showing_named("push button", "Copied"))



class ControlsJourney(Journey):
    def test_the_window_has_no_unnamed_frame_or_unknown_role_and_the_clear_button_is_named(self):
        self.open_note("Groceries")
        window = self.program.window
        unknown = [n for n in walk(window) if role(n) == "unknown"]
        self.assertEqual(unknown, [], "the splitter's handles read as unknown")
        frames = [n for n in walk(window) if role(n) == "frame" and n != window]
        self.assertEqual([(f.name, role(f.parent), f.parent.name) for f in frames], [],
                         "the title's divider reads as a frame")
        self.assertGreaterEqual(len(find_all(window, "separator")), 3)
        search = self.showing_named("text", "Search All Notes")
        self.assertEqual([(role(c), c.name) for c in children(search)], [("push button", "Clear Search")])

    def test_a_context_menu_is_in_the_tree_while_it_is_open(self):
        self.open_note("Groceries")
        item = self.showing_named("list item", "Groceries")
        item.queryComponent().grabFocus()
        self.program.keys("Menu")

        def open_menu():
            return [m for m in children(self.program.app) if role(m) in ("popup menu", "menu") and showing(m)]
        menu = self.wait("the context menu among the application's children", open_menu)[0]
        self.assertTrue(any(role(c) == "menu item" and c.name for c in children(menu)))
        self.program.keys("Escape")
        self.wait("the menu gone", lambda: not open_menu())

    def test_the_preferences_choices_are_radio_buttons_in_named_groups(self):
        self.program.keys("ctrl+comma")
        group = self.wait("the Open In group", lambda: find(self.program.app, "panel", "Open In", showing))
        self.assertIsNotNone(find(self.program.app, "panel", "New Note Starts In", showing))
        radios = [c for c in children(group) if role(c) == "radio button"]
        self.assertEqual([r.name for r in radios], ["List", "Board"])
        self.assertEqual([("checked" in states(r)) for r in radios], [True, False])
        # One stop for Tab, the chosen one; the arrows choose.
        radios[0].queryComponent().grabFocus()
        self.wait("List focused", lambda: "focused" in states(radios[0]))
        self.program.keys("Tab")
        self.wait("the focus gone on from List", lambda: "focused" not in states(radios[0]))
        self.assertNotIn("focused", states(radios[1]), "Tab stopped at the choice not chosen")
        self.program.keys("shift+Tab")
        self.wait("List focused again", lambda: "focused" in states(radios[0]))
        self.program.keys("Right")
        self.wait("Board chosen by the arrow", lambda: "checked" in states(radios[1]) and "focused" in states(radios[1]))
        self.assertNotIn("checked", states(radios[0]))

    def test_the_daily_folder_sheet_names_its_folder_choice_inside(self):
        self.program.keys("ctrl+t")
        inside = self.wait("the Inside choice", lambda: find(self.program.app, "combo box", "Inside", showing))
        self.assertTrue(inside.name)


if __name__ == "__main__":
    unittest.main(verbosity=2)
