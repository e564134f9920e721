-- What the camera reads of a parameter file's group tables: each table's ID column and, for each record, a column of
-- the record's short name that holds exactly the record's bytes. This writes one query for each column of the tables
-- that the file holds; the second shell runs them. From the folder of a file, with <checkout> the folder of this
-- project:
--
--     sqlite3 ParameterDB_awb.db < <checkout>/docs/check_columns.sql | sqlite3 -bail ParameterDB_awb.db
--
-- Each line that it prints is a table that the file lacks or a column that the camera will not read as written, and
-- the last line says how many were checked. The camera finds a table (or a view) by its name without case, and a
-- column by its name with case: a column in another case counts as missing. It takes the bytes of a blob, and of a
-- text in a UTF-8 file, as they stand, so either reads as written when it has the record's size; a number is read as
-- its decimal text, and a NULL, or a value of another size, leaves the record as it was or in part.
WITH expected(file_name, table_name, records) AS (VALUES
    ('AWB', 'awb_groupnormal_Param', '{"otpgain":72,"tuningunitgain":12,"d65gain":12,"otpvalue":96,"calibrate":252,
     "spatgain":60,"awbarea":128,"pwb":240,"cct":40,"nonbayer":76,"linearaao":8,"prefergain":2208,"spatpredictor":72,
     "temporalpredictor":80,"noisereduce":684,"sunset":32,"subwinf":36,"subwincwf":36,"extracolor":2496,
     "excludecolor":352,"sky":108,"nonneutral":84,"dayprob":736,"p1":736,"convergency":20,"prefercolor":2604,
     "refinement":104,"statlimit":176,"facecmn":124,"facepref":1436,"faceast":3744,"statsmooth":56,"paneldamping":112,
     "chip":12,"pbweight":296,"oneshot":12,"mwb":32,"misc":48,"info":32,"colorsensor":24316,"weightcontrol":952,
     "extracolorv30":7272,"prefercolorv20":7848,"mwb2":168}'),
    ('AWB', 'awb_grouphwstat_Param', '{"hwconfig":88,"hwparam":8,"hwparamtbl":328}'),
    ('AWB', 'awb_groupaisa_Param', '{"aisanvram":8008}'),
    ('AWB', 'awb_groupaima_Param', '{"aimanvram":4336}'),
    ('AWB', 'awb_grouphdrwb_Param', '{"hdrconfig":32,"hdrprefergain":2208,"hdrspatpredictor":36,"hdrdayprob":736,
     "hdrp1":736,"hdrblockweight":308,"hdrconfidence":36,"hdrextendywin":16,"hdrdeltadayprob":800,
     "hdrconfidence2":108}'),
    ('AWB', 'awb_grouplite_Param', '{"litecommon":1796,"litespatpredict":108,"litesmooth":12}'),
    ('AWB', 'awb_groupnormal2_Param', '{"statpx":28,"lutdescription":8228,"lutdata":32768,"objectdetector":5800,
     "integrator":7632,"gainpx":2,"colorsensor2":336,"faceawb":340,"nonreliablepx":36,"otpgain":72,
     "tuningunitgain":12,"d65gain":12,"otpvalue":96,"calibrate":252,"awbarea":128,"pwb":240,"cct":40,"nonbayer":76,
     "linearaao":8,"convergency":20,"chip":12,"mwb":32,"misc":48,"info":32,"weightcontrol":952,"multiwbinfo":860,
     "preferencepx":536,"mwb2":168}'),
    ('AWB', 'awb_groupalgoselector_Param', '{"algoversion":4}'),
    ('sync', 'awbsync_groupnormal_Param', '{"syncmethod":4,"aaosync":28,"blending":16,"whitepoint":52,"cctsync":368,
     "fov":12,"syncinfo":12,"smooth":16,"prefgain":1824,"blendratio":76,"standbysync":16,"awbcaldata":88,
     "backgroundsync":176}')),
-- The tables of the file, each with the name of its rows: the parameter ID, or without that the row's place.
file_table(table_name, row_name) AS (
    SELECT table_name, iif(EXISTS (SELECT 1 FROM pragma_table_info(table_name) WHERE name = table_name || 'ID'),
                           format('quote("%w")', table_name || 'ID'), 'row_number() OVER ()')
    FROM expected WHERE table_name COLLATE NOCASE IN
        (SELECT name FROM sqlite_schema WHERE type IN ('table', 'view'))),
-- A file is the AWB or the sync file by any group table of that file that it holds.
missing_table AS (
    SELECT table_name FROM expected
    WHERE table_name NOT IN (SELECT table_name FROM file_table)
      AND file_name IN (SELECT file_name FROM expected JOIN file_table USING (table_name))),
wanted(table_name, column_name, size) AS (
    SELECT table_name, table_name || 'ID', NULL FROM expected
    UNION ALL
    SELECT table_name, record.key, record.value FROM expected, json_each(expected.records) AS record),
present AS (
    SELECT wanted.*, file_table.row_name,
           EXISTS (SELECT 1 FROM pragma_table_info(table_name) AS info WHERE info.name = column_name) AS found,
           (SELECT info.name FROM pragma_table_info(table_name) AS info
            WHERE info.name = column_name COLLATE NOCASE) AS other_case
    FROM wanted JOIN file_table USING (table_name)),
encoding AS (SELECT encoding FROM pragma_encoding)
SELECT statement FROM (
SELECT format('SELECT %Q;', table_name || ': no table') AS statement FROM missing_table
UNION ALL
SELECT 'SELECT ''no group table of the AWB or the sync file'';' WHERE NOT EXISTS (SELECT 1 FROM file_table)
UNION ALL
SELECT CASE
    WHEN NOT found THEN format('SELECT %Q;', table_name || ': no column ' || column_name
                               || iif(other_case IS NULL, '', ', only ' || other_case || ' in another case')
                               || iif(size IS NULL, ', so every parameter ID reads the last row', ''))
    ELSE format('SELECT %Q || row || %Q || iif(value IS NULL, ''NULL'', typeof(value) || '' of '' || '
                || 'length(CAST(value AS BLOB)) || '' bytes'' || iif(typeof(value) = ''text'' AND %Q <> ''UTF-8'', '
                || ''' in a %q file'', '''')) FROM (SELECT %s AS row, "%w" AS value FROM "%w") WHERE typeof(value) '
                || 'NOT IN (''blob'', ''text'') OR length(CAST(value AS BLOB)) <> %d OR (typeof(value) = ''text'' '
                || 'AND %Q <> ''UTF-8'');',
                table_name || ' row ', ': ' || column_name || ' of ' || size || ' bytes holds ', encoding, encoding,
                row_name, column_name, table_name, size, encoding)
    END
FROM present, encoding WHERE NOT found OR size IS NOT NULL
UNION ALL
SELECT format('SELECT ''checked %d columns of %d tables'';', count(*), count(DISTINCT table_name)) FROM present);
