-- Installation settings: the project folder. A blank 物件場所 stands for the DATA folder of the
-- program's own tree, wherever that tree lies.

-- One row: the project folder.
CREATE TABLE "物件" (
    "物件場所" TEXT COLLATE NOCASE
);
