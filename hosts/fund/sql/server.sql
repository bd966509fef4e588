-- What the windows' SQL needs from a PostgreSQL server before schema.sql runs: the production
-- server's DATETIME type and its LEN and GETDATE functions. Safe to run again.
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_type WHERE typname = 'datetime') THEN
    CREATE DOMAIN datetime AS timestamp(0);
  END IF;
END
$$;

-- Characters without the trailing blanks.
CREATE OR REPLACE FUNCTION len(text) RETURNS integer
  LANGUAGE sql IMMUTABLE AS $$ SELECT char_length(rtrim($1, ' ')) $$;

-- The session's fixed time when a test or script fixed the runtime's clock, else the local time.
CREATE OR REPLACE FUNCTION getdate() RETURNS timestamp(0)
  LANGUAGE sql STABLE AS $$
    SELECT COALESCE(NULLIF(current_setting('optdesk.now', true), '')::timestamp(0), localtimestamp(0))
  $$;

CREATE OR REPLACE FUNCTION optdesk_set_now(text) RETURNS void
  LANGUAGE sql AS $$ SELECT set_config('optdesk.now', COALESCE($1, ''), false) $$;

-- CONCAT of texts, so that a host variable among them is taken as a text, as the production
-- server takes it; the built-in CONCAT cannot tell its type.
CREATE OR REPLACE FUNCTION concat(text, text) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$ SELECT pg_catalog.concat($1, $2) $$;
CREATE OR REPLACE FUNCTION concat(text, text, text) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$ SELECT pg_catalog.concat($1, $2, $3) $$;
CREATE OR REPLACE FUNCTION concat(text, text, text, text) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$ SELECT pg_catalog.concat($1, $2, $3, $4) $$;
