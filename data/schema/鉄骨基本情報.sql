-- Installation settings: the project folder. A blank 物件場所 makes the launcher store the DATA
-- folder of the program's own tree on its first start.

-- One row: the project folder.
CREATE TABLE "物件" (
    "物件場所" TEXT COLLATE NOCASE
);
